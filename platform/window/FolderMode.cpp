#include "platform/window/FolderMode.h"
#include "platform/window/FileDialogDiskNames.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QLineEdit* NameBox(QFileDialog& dialog) { return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QAbstractButton* OkButton(QFileDialog& dialog)
{
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                return button;
    return nullptr;
}

// The folder shown, as the widget names it.
QString ShownFolder(QFileDialog& dialog) { return QDir::cleanPath(dialog.directory().absolutePath()); }

void NameShownFolder(QFileDialog& dialog)
{
    QLineEdit* name = NameBox(dialog);
    if (!name)
        return;
    {
        // Told of the whole path, the widget would look it up in its list,
        // select the folder shown as if it were one of its entries and put
        // that entry's bare name back into the box: a folder below itself.
        const QSignalBlocker quiet(name);
        const FileDialogDiskNames* names = FileDialogDiskNames::Of(dialog);
        name->setText(names ? names->Shown(ShownFolder(dialog)) : ShownFolder(dialog));
    }
    if (QAbstractButton* ok = OkButton(dialog))
        ok->setEnabled(true);
}

} // namespace

void SetUpFolderMode(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    for (const char* name : {"fileTypeCombo", "fileTypeLabel"})
        if (auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(name)))
            w->hide();
    QLineEdit* name = NameBox(dialog);
    if (!name)
        return;
    // The widget greys OK out for a folder that does not exist; connected
    // after its own handler, this one has the last word.
    QObject::connect(name, &QLineEdit::textChanged, &dialog, [&dialog](const QString& text) {
        if (QAbstractButton* ok = OkButton(dialog); ok && !text.trimmed().isEmpty())
            ok->setEnabled(true);
    });
    // The widget leaves the box alone while it has the focus, so a folder
    // made or picked after typing would be taken while the box still
    // showed the typed path.
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog, name](const QString& path) {
        const QFileInfo info(path);
        if (info.isDir() && info.absolutePath() == dialog.directory().absolutePath() && name->text() != info.fileName())
            name->setText(info.fileName());
    });
    // A folder entered (opened in the list, or reached by Back, Up or the
    // "Look in" box) is the one OK takes until another is picked or typed.
    // Queued: the widget empties the box after it tells of the folder.
    QObject::connect(
        &dialog, &QFileDialog::directoryEntered, &dialog,
        [&dialog](const QString&) { NameShownFolder(dialog); }, Qt::QueuedConnection);
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::fileRenamed, &dialog,
                         [name](const QString&, const QString& oldName, const QString& newName) {
                             if (name->text() == oldName)
                                 name->setText(newName);
                         });
}

void ShowFolder(QFileDialog& dialog, const QString& folder)
{
    if (FileDialogDiskNames* names = FileDialogDiskNames::Of(dialog))
        names->ShowFolder(folder);
    else
        dialog.setDirectory(folder);
    NameShownFolder(dialog);
}

QString ChosenFolder(QFileDialog& dialog)
{
    const QLineEdit* name = NameBox(dialog);
    const FileDialogDiskNames* names = FileDialogDiskNames::Of(dialog);
    const auto carried = [names](const QString& path) { return names ? names->Carried(path) : path; };
    QString typed = name ? name->text() : QString();
    // The box names the folder shown as the person reads it.
    if (typed.trimmed().isEmpty() || (names && typed == names->Shown(ShownFolder(dialog))))
        return carried(ShownFolder(dialog));
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return carried(QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : dialog.directory().absoluteFilePath(typed)));
}
