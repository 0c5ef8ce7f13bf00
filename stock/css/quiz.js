// Quiz pages: each right answer lies hidden under a cover picture. Pointing
// at the cover, clicking it, or Enter or the space bar on it uncovers answer
// n; leaving the answer with the mouse covers it again. The ids are
// "quizright<n>", "quizcov<n>" and "quizhot<n>".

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

// From the keyboard the answer takes the focus once uncovered, since the
// cover that had it is hidden: reading goes on where the learner was.
function quizKey(event, n) {
    var key = event ? event.key : "";
    if (key != "Enter" && key != " " && key != "Spacebar") {
        return true;
    }
    showStyle(n);
    var answer = quizPart("quizright", n);
    if (answer && answer.focus) {
        answer.setAttribute("tabindex", "-1");
        answer.focus();
    }
    return false;
}
