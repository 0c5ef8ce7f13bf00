// Quiz pages: each right answer lies hidden under a cover picture. Pointing
// at the cover, or clicking it, uncovers answer n; leaving the answer covers
// it again. The ids are "quizright<n>", "quizcov<n>" and "quizhot<n>".

function quizPart(prefix, n) {
    return document.getElementById(prefix + n);
}

function showStyle(n) {
    var answer = quizPart("quizright", n);
    var cover = quizPart("quizcov", n);
    if (answer) {
        answer.style.display = "block";
    }
    if (cover) {
        cover.style.display = "none";
    }
}

function hideStyle(n) {
    var answer = quizPart("quizright", n);
    var cover = quizPart("quizcov", n);
    if (answer) {
        answer.style.display = "none";
    }
    if (cover) {
        cover.style.display = "block";
    }
}
