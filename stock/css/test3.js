/* The way to the course certificate from a page whose next button leads
   to it: the button calls nextPage(). Tokens, each its letter five times:
   a the certificate page and c the page the button leads to, both inside
   script strings; b a whole statement that tells the learner the
   certificate is not earned yet, or nothing. The frameset decides whether
   it is earned when it offers nvCertificateEarned(); without it the
   certificate page, which checks the results itself, is opened. */
var nvCertPage = "aaaaa";
var nvAfterPage = "ccccc";

function nvCertificateReady() {
  try {
    if (window.parent && typeof window.parent.nvCertificateEarned == "function")
      return window.parent.nvCertificateEarned() ? true : false;
  } catch (e) {
  }
  return true;
}

function nextPage() {
  if (nvCertificateReady()) {
    window.location.href = nvCertPage;
    return false;
  }
bbbbb
  if (nvAfterPage && nvAfterPage != "none" && nvAfterPage != nvCertPage)
    window.location.href = nvAfterPage;
  return false;
}
