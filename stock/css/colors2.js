/* Style rules of the test page: question rows, answers, feedback, hints and
   the pieces of picture, matching, dragging and line questions. The test
   colours dialog edits them per course or per test; a right-to-left course
   gets them mirrored. */
table.testtable { border-collapse: collapse; width: 100%; }
td.testqimg { vertical-align: top; text-align: left; padding-right: 8px; }
td.testquest { vertical-align: top; text-align: left; padding-bottom: 12px; }
span.testq { font-weight: bold; }
span.testqnum { font-weight: bold; padding-right: 4px; }
div.testansgrp { margin-left: 16px; margin-top: 6px; }
span.testa { display: block; margin-bottom: 4px; }
span.testanum { display: none; }
span.testalet { font-weight: bold; padding-right: 4px; }
span.testans { text-align: left; }
table.tstfdb, span.tstfdb, td.tstfdb { color: #404040; font-style: italic; }
table.quizright, td.quizright { color: #008000; border: 1px solid #c0c0c0; margin-top: 4px; }
span.hintReset { color: #0000c0; text-decoration: underline; cursor: pointer; margin-left: 8px; }
span.hint { display: none; color: #404040; background-color: #ffffe0; border: 1px solid #e0e0a0; padding: 2px 6px; margin-left: 8px; }
.scale { text-align: center; }
.ranking { border: 1px solid #808080; background-color: #ffffff; padding: 2px 6px; margin-bottom: 2px; cursor: pointer; }
.matchsrc, .matchtgt { border: 1px solid #808080; background-color: #ffffff; padding: 2px 6px; }
.dragitem { position: absolute; border: 1px solid #808080; background-color: #ffffff; padding: 2px 6px; cursor: move; }
.dragtarget { position: absolute; border: 1px dashed #808080; }
.hotspot { position: absolute; border: 2px solid transparent; }
.linearea { position: relative; float: left; }
.testbutton { margin-top: 12px; margin-right: 8px; }
