#pragma once
// Inside the window layer: what screen readers and test tools read of the
// program's windows. The controls the layer draws itself describe
// themselves as the system's controls do: the caption as name (a field's
// name is the label before it), the role the class and style give, checked,
// default and enabled states, and a press as their action; a tool bar's and
// a tab strip's items are children of their own. Controls that are the
// toolkit's own widgets keep the toolkit's description and take the label
// before them as name.

class CWnd;
class CString;
class QWidget;

// Describes the widget of a window of the class the layer draws itself; a
// toolkit widget is named after its label as it shows. Called once the
// widget is made.
void DescribeWidget(QWidget* widget, const CString& className);

// A static text was given other words (or shown, hidden, moved): the
// toolkit's fields beside it take their names from their labels again once
// the turn's layout is done.
void LabelChanged(const CWnd* label);

// The label of a control among its siblings: the static text just before
// it in their order (past pictures and frames) when it stands before it on
// its row or above it, or a group box around it; else the nearest static
// text standing so; empty for none. A hidden static text names nothing.
CString LabelBefore(const CWnd* control);
