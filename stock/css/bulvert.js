/* Content pages laid out with divisions: opens the division that holds
   the page's summary, bullets and text-box area; the page closes it right
   after the text-box area. Its classes tell the style sheet what the page
   has beside its text: "withtextbox" when it has links or boxes in the
   text-box area (bHasSub1), "withbuttons" when it has buttons in the row
   at its foot (bHasSub2); both are written just before this script. The
   printable version writes the same division without script. No
   tokens. */
document.write('<div id="bulpagediv" class="bulpagediv' +
    (typeof bHasSub1 != "undefined" && bHasSub1 ? " withtextbox" : "") +
    (typeof bHasSub2 != "undefined" && bHasSub2 ? " withbuttons" : "") + '">');
