/* Style rules of the test page: question rows, answers, feedback, hints,
   the outcome of grading and the pieces of picture, ranking, matching,
   dragging and line questions. The test colours dialog edits them per
   course or per test; a right-to-left course gets them mirrored. */
table.testtable { border-collapse: collapse; width: 100%; }
td.testqimg { vertical-align: top; text-align: left; padding-right: 8px; width: 40px; }
td.testquest { vertical-align: top; text-align: left; padding-bottom: 12px; }
span.testq { font-weight: bold; }
span.testqnum { font-weight: bold; padding-right: 4px; }
div.testansgrp { margin-left: 16px; margin-top: 6px; max-width: 100%; overflow-x: auto; }
span.testa { display: block; margin-bottom: 4px; }
span.testanum, span.testbnum { display: none; }
span.testalet, span.testblet { font-weight: bold; padding-right: 4px; }
form.nvnumbered span.testanum { display: inline; font-weight: bold; padding-right: 4px; }
form.nvnumbered span.testalet { display: none; }
span.testans { text-align: left; }
table.tstfdb, span.tstfdb, td.tstfdb, div.tstfdb { color: #404040; font-style: italic; }
table.quizright, td.quizright { color: #008000; border: 1px solid #c0c0c0; margin-top: 4px; }
span.hintReset { color: #0000c0; text-decoration: underline; cursor: pointer; margin-left: 8px; }
span.hint { display: none; color: #404040; background-color: #ffffe0; border: 1px solid #e0e0a0; padding: 2px 6px; margin-left: 8px; }
tr.nvright td.testquest { border-left: 4px solid #008000; padding-left: 6px; }
tr.nvwrong td.testquest { border-left: 4px solid #c00000; padding-left: 6px; }
tr.nvpartial td.testquest { border-left: 4px solid #e08000; padding-left: 6px; }
div.tstscore { margin: 12px 0; padding: 8px; border: 1px solid #c0c0c0; background-color: #f4f4f4; }
div.tstscore.nvpassed { border-color: #008000; }
div.tstscore.nvfailed { border-color: #c00000; }
.scale { text-align: center; }
div.pictureclick { position: absolute; box-sizing: border-box; cursor: pointer; }
div.hotclick2 { position: absolute; pointer-events: none; }
span.rankchoice { display: inline-block; min-width: 2em; text-align: center; border: 1px solid #808080; background-color: #ffffff; cursor: pointer; }
div.rankreset, div.matchreset, div.dragreset, div.linereset { display: inline-block; margin-top: 6px; padding: 2px 8px; border: 1px solid #808080; cursor: pointer; }
div.match div.testansgrp, div.line div.testansgrp { display: flex; align-items: flex-start; flex-wrap: nowrap; }
div.sourcegroup, div.targetgroup, div.linesource, div.linetargetgroup { display: flex; flex-direction: column; }
span.matchdrop, span.matchtarget, span.linedrop, span.linetarget { display: block; margin: 2px 4px; padding: 2px 6px; border: 1px solid #808080; background-color: #ffffff; cursor: pointer; }
span.matchtarget.nvpaired { background-color: #f0f0f0; }
span.nvpair { font-weight: bold; }
div.linedraw { position: relative; flex: 0 0 120px; align-self: stretch; color: #000080; }
div.dragtargetgroup { position: relative; display: inline-block; }
span.dragtarget { position: absolute; box-sizing: border-box; border: 1px dashed #808080; }
div.dragsourcegroup { margin-top: 6px; }
span.dragdrop { display: inline-block; margin: 2px; padding: 2px 6px; border: 1px solid #808080; background-color: #ffffff; cursor: move; }
span.dragtarget span.dragdrop { margin: 0; }
.testbutton { margin-top: 12px; margin-right: 8px; }
