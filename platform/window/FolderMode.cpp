#include "platform/window/FolderMode.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>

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
    if (auto* model = dialog.findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::fileRenamed, &dialog,
                         [name](const QString&, const QString& oldName, const QString& newName) {
                             if (name->text() == oldName)
                                 name->setText(newName);
                         });
}

QString ChosenFolder(QFileDialog& dialog)
{
    const QLineEdit* name = NameBox(dialog);
    QString typed = name ? name->text() : QString();
    if (typed.trimmed().isEmpty())
        return QDir::cleanPath(dialog.directory().absolutePath());
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : dialog.directory().absoluteFilePath(typed));
}
