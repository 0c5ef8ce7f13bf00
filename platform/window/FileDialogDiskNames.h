#pragma once
// The file widget's list with every name the disk holds. The toolkit's own
// listing drops a name that is not UTF-8 (a file or folder another program
// named in another encoding), so the author could not choose such a file,
// nor reach anything inside such a folder. This listing reads each folder
// shown as bytes and adds the entries the widget dropped after its own:
// shown with a replacement character, chosen or entered by click or keys
// like any other, and handed back as the bytes the disk holds (NativePath).

#include <QStringList>

#include <memory>

class QFileDialog;

class FileDialogDiskNames {
public:
    // Puts the listing into the widget, once its folder and name filters
    // are set; it works for as long as this object lives.
    explicit FileDialogDiskNames(QFileDialog& dialog);
    ~FileDialogDiskNames();
    FileDialogDiskNames(const FileDialogDiskNames&) = delete;
    FileDialogDiskNames& operator=(const FileDialogDiskNames&) = delete;

    // Shows `folder` (as the program carries it), as the widget shows a
    // folder it enters, also one whose name the widget cannot read.
    void ShowFolder(const QString& folder);

    // A path the widget gives (a folder entered, a file current) as the
    // disk names it.
    QString Carried(const QString& path) const;
    // The same for display: readable, not to be turned back into a path.
    QString Shown(const QString& path) const;

    // The listing put into the widget, or null.
    static FileDialogDiskNames* Of(const QFileDialog& dialog);

    // The files the widget says are chosen, each as the disk names it: a
    // name shown in place of one the widget dropped becomes that name.
    QStringList Chosen() const;

    // Enters the folder the choice names where the widget cannot (its name
    // or one above it is not UTF-8): true when it did, and OK is done.
    // Never where the widget chooses folders: OK takes the folder there.
    bool EnterChosenFolder();

    // OK for the choice. The widget's own check holds for the names it
    // lists, but would not find a name only this listing has: such a
    // choice is taken here, the dialog accepted when each file is there to
    // open (each folder, where folders are chosen), or when the author
    // agrees to replace the file a save names, and kept otherwise. False
    // when the choice is the widget's to take.
    bool TakeOk() const;

private:
    struct Hookup;
    std::unique_ptr<Hookup> m;
};
