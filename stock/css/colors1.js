// Colours and layering of the test page. The test page writes this script
// before its grading script; the test colours dialog edits it per course or
// per test. Colours are CSS colour values; layers are CSS z-index values.

// Marks of a graded answer.
var rightColor = '#008000';
var wrongColor = '#c00000';
var missedColor = '#e08000';
var gradedBackground = '#f4f4f4';

// Hot spots and clickable regions of picture questions.
var spotColor = '#ff0000';
var spotSelectedColor = '#0000ff';
var spotBorderWidth = '2';

// Matching: the highlighted source and target while pairs are made.
var matchColor = '#ffff99';
var matchBorderColor = '#808080';
var matchZindex1 = '15';
var matchZindex2 = '20';

// Dragging: the item being moved and the target under it.
var dragColor = '#ffffff';
var dragTargetColor = '#e0f0ff';
var dragZindex1 = '15';
var dragZindex2 = '25';

// Line matching: lines drawn by the learner and by the answer key.
var lineColor = '#000080';
var lineRightColor = '#008000';
var lineWrongColor = '#c00000';
var lineWidth = '2';

// Ranking: the item picked to be moved.
var rankColor = '#ffff99';
