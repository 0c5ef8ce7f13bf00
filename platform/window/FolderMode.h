#pragma once
// The toolkit's file widget as a folder chooser (the file dialog's folder
// mode): it lists folders only, and its name box is the one place that
// says which folder OK takes. A folder entered, picked in the list, or
// made with the widget's new-folder button and renamed there, shows in the
// box at once; a typed path that does not exist yet keeps OK live, since
// the dialog's owner may make that folder.

#include <QString>

class QFileDialog;

void SetUpFolderMode(QFileDialog& dialog);

// Shows `folder` in the list and names it, whole, in the name box: the box
// says from the start which folder OK takes, as "Look in" does.
void ShowFolder(QFileDialog& dialog, const QString& folder);

// The folder OK takes: the name box's path, read against the folder shown
// (a leading "~" is the home folder), or the folder shown when the box is
// empty. Absolute, cleaned, without a trailing '/'.
QString ChosenFolder(QFileDialog& dialog);
