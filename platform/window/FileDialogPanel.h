#pragma once
// The extra panel of a file dialog (the dialog template's window) placed
// inside the toolkit's file widget, below the widget's own rows. Once
// there it is one of the layer's shown windows like any dialog's: its
// controls count as visible, so Tab, the arrow keys within a group and the
// access keys reach them as they do in a dialog of its own.

class CWnd;
class QFileDialog;

// False when the widget has no room for a panel (no grid) or the panel has
// no height; the panel then stays out of it.
bool HostFileDialogPanel(CWnd& panel, QFileDialog& dialog);
// Takes the panel out of the widget again (before the widget goes).
void ReleaseFileDialogPanel(CWnd& panel, QFileDialog& dialog);
