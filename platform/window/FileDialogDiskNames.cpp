#include "platform/window/FileDialogDiskNames.h"

#include "platform/core/CFileFind.h"
#include "platform/core/FileStamp.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderHandle.h"
#include "platform/core/NativePath.h"
#include "platform/window/QtText.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

CString FromQ(const QString& text) { return CString(text.toStdU16String()); }

// Whether a path holds bytes carried from the disk that are no UTF-8.
bool HoldsCarriedBytes(const QString& path)
{
    const CString text = FromQ(path);
    return PathForDisplay(text) != text;
}

struct DroppedFile {
    QString carried;   // the whole path, as the program carries it
    QString shown;     // its name for display
    bool folder = false;
    qint64 size = 0;
    QDateTime written;
    QString type;      // as the widget names the type of a like entry
};

// The type the widget's icon provider gives a folder, asked of a folder it
// can read.
QString FolderType(const QAbstractFileIconProvider& icons, const CString& folder)
{
    const FolderHandle handle(folder);
    return handle.IsOpen() ? icons.type(QFileInfo(ToQString(handle.Path()))) : QString();
}

// The type the widget's icon provider gives a file, which it finds from
// the file's name and, where the name does not tell, its first bytes.
QString FileType(const CString& file, const QString& shown)
{
    const QMimeDatabase types;
    QMimeType type = types.mimeTypeForFile(shown, QMimeDatabase::MatchExtension);
    // Only a plain file's bytes are read: a pipe would wait for a writer.
    const int fd = ::open(NativePath(file).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QFile bytes;
        if (bytes.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            type = types.mimeTypeForFileNameAndData(shown, &bytes);
        else
            ::close(fd);
    } else if (fd >= 0) {
        ::close(fd);
    }
    return type.comment().isEmpty() ? type.name() : type.comment();
}

// The entries of one folder the widget's listing dropped.
struct Folder {
    QPersistentModelIndex source;
    QString path;
    // Whether the widget has read the folder: the added rows come after
    // its own, so they wait for them, and a row a person points at stays
    // in its place.
    bool read = false;
    std::vector<DroppedFile> all;
    std::vector<std::size_t> visible;   // into `all`, as the filters now pass them
};

QString FolderPathOf(const QString& file)
{
    const int slash = file.lastIndexOf(u'/');
    return slash == 0 ? QStringLiteral("/") : file.left(slash);
}

// The widget's own model with each folder's dropped files after its own
// rows. Their rows have no row of the widget's model behind them
// (mapToSource gives none): every question about them is answered here.
class DiskNamesModel : public QIdentityProxyModel {
public:
    DiskNamesModel(QObject* parent, FileDialogDiskNames& owner) : QIdentityProxyModel(parent), m_owner(owner) {}

    FileDialogDiskNames& Owner() const { return m_owner; }

    // The widget sorts its rows in a change of layout. The toolkit's own
    // handling of one keeps a row that points at the widget's model and
    // drops every other: an added row a person clicked would lose its
    // selection and its place. This handling keeps both kinds.
    void setSourceModel(QAbstractItemModel* source) override
    {
        QIdentityProxyModel::setSourceModel(source);
        if (!source)
            return;
        disconnect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, nullptr);
        disconnect(source, &QAbstractItemModel::layoutChanged, this, nullptr);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &DiskNamesModel::LayoutToChange);
        connect(source, &QAbstractItemModel::layoutChanged, this, &DiskNamesModel::LayoutChanged);
    }

    const DroppedFile* Dropped(const QModelIndex& index) const
    {
        const Folder* folder = FolderOf(index);
        if (!folder || !folder->source.isValid())
            return nullptr;
        const int k = index.row() - sourceModel()->rowCount(folder->source);
        if (k < 0 || k >= static_cast<int>(folder->visible.size()))
            return nullptr;
        return &folder->all[folder->visible[static_cast<std::size_t>(k)]];
    }

    // The dropped files of the folder at `path` listed so far (none when
    // it was never shown).
    const Folder* Listed(const QString& path) const
    {
        const auto found = m_folders.find(path);
        return found == m_folders.end() ? nullptr : found->second.get();
    }

    // The widget has read the folder at `path`.
    void Read(const QString& path)
    {
        m_read.insert(path);
        const auto found = m_folders.find(path);
        if (found == m_folders.end() || found->second->read)
            return;
        found->second->read = true;
        Refilter();
    }

    // The filters changed (a file type picked, hidden files shown).
    void Refilter()
    {
        for (auto& [path, folder] : m_folders) {
            std::vector<std::size_t> now = Visible(*folder);
            if (now == folder->visible || !folder->source.isValid())
                continue;
            const QModelIndex parent = mapFromSource(folder->source);
            const int own = sourceModel()->rowCount(folder->source);
            if (!folder->visible.empty()) {
                beginRemoveRows(parent, own, own + static_cast<int>(folder->visible.size()) - 1);
                folder->visible.clear();
                endRemoveRows();
            }
            if (!now.empty()) {
                beginInsertRows(parent, own, own + static_cast<int>(now.size()) - 1);
                folder->visible = std::move(now);
                endInsertRows();
            }
        }
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (row < 0 || column < 0 || FolderOf(parent))
            return {};
        const QModelIndex sourceParent = mapToSource(parent);
        const int own = sourceModel()->rowCount(sourceParent);
        if (row < own)
            return QIdentityProxyModel::index(row, column, parent);
        Folder* folder = FolderFor(sourceParent);
        if (!folder || row - own >= static_cast<int>(folder->visible.size()) || column >= columnCount(parent))
            return {};
        return createIndex(row, column, folder);
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (const Folder* folder = FolderOf(child))
            return mapFromSource(folder->source);
        return QIdentityProxyModel::parent(child);
    }

    QModelIndex sibling(int row, int column, const QModelIndex& index) const override
    {
        return row == index.row() && column == index.column() ? index : this->index(row, column, parent(index));
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (FolderOf(parent))
            return 0;
        const Folder* folder = FolderFor(mapToSource(parent));
        return QIdentityProxyModel::rowCount(parent) + (folder ? static_cast<int>(folder->visible.size()) : 0);
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return FolderOf(parent) ? 0 : QIdentityProxyModel::columnCount(parent);
    }

    bool hasChildren(const QModelIndex& parent = {}) const override
    {
        return !FolderOf(parent) && QIdentityProxyModel::hasChildren(parent);
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !FolderOf(parent) && QIdentityProxyModel::canFetchMore(parent);
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (!FolderOf(parent))
            QIdentityProxyModel::fetchMore(parent);
    }

    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        return FolderOf(proxy) ? QModelIndex() : QIdentityProxyModel::mapToSource(proxy);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const DroppedFile* file = Dropped(index);
        if (!file)
            return FolderOf(index) ? Qt::NoItemFlags : QIdentityProxyModel::flags(index);
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (file->folder || PassesNames(file->shown))
            flags |= Qt::ItemIsEnabled;
        return flags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!FolderOf(index))
            return QIdentityProxyModel::data(index, role);
        const DroppedFile* file = Dropped(index);
        if (!file)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
            case 0:
                return file->shown;
            case 1:
                return file->folder ? QString() : QLocale::system().formattedDataSize(file->size);
            case 2:
                return file->type;
            case 3:
                return QLocale::system().toString(file->written, QLocale::ShortFormat);
            default:
                return {};
            }
        case Qt::DecorationRole:
            if (index.column() == 0 && Files()->iconProvider())
                return Files()->iconProvider()->icon(file->folder ? QAbstractFileIconProvider::Folder
                                                                  : QAbstractFileIconProvider::File);
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == 1)
                return QVariant::fromValue(Qt::AlignTrailing | Qt::AlignVCenter);
            return {};
        case QFileSystemModel::FilePathRole:
            return file->carried;
        case QFileSystemModel::FileNameRole:
            return file->shown;
        default:
            return {};
        }
    }

    QMap<int, QVariant> itemData(const QModelIndex& index) const override
    {
        return FolderOf(index) ? QAbstractItemModel::itemData(index) : QIdentityProxyModel::itemData(index);
    }

    // A name typed into the list finds the added rows too.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        return QAbstractItemModel::match(start, role, value, hits, flags);
    }

private:
    QFileSystemModel* Files() const { return static_cast<QFileSystemModel*>(sourceModel()); }

    QList<QPersistentModelIndex> Parents(const QList<QPersistentModelIndex>& sourceParents) const
    {
        QList<QPersistentModelIndex> out;
        for (const QPersistentModelIndex& parent : sourceParents)
            out << QPersistentModelIndex(mapFromSource(parent));
        return out;
    }

    void LayoutToChange(const QList<QPersistentModelIndex>& sourceParents, LayoutChangeHint hint)
    {
        emit layoutAboutToBeChanged(Parents(sourceParents), hint);
        m_kept.clear();
        for (const QModelIndex& held : persistentIndexList()) {
            Kept kept{held, {}, FolderOf(held), 0, held.column()};
            if (kept.folder)
                kept.added = held.row() - sourceModel()->rowCount(kept.folder->source);
            else
                kept.source = mapToSource(held);
            m_kept.push_back(std::move(kept));
        }
    }

    void LayoutChanged(const QList<QPersistentModelIndex>& sourceParents, LayoutChangeHint hint)
    {
        for (const Kept& kept : m_kept) {
            QModelIndex now;
            if (!kept.folder)
                now = mapFromSource(kept.source);
            else if (kept.folder->source.isValid())
                now = index(sourceModel()->rowCount(kept.folder->source) + kept.added, kept.column,
                            mapFromSource(kept.folder->source));
            changePersistentIndex(kept.held, now);
        }
        m_kept.clear();
        emit layoutChanged(Parents(sourceParents), hint);
    }

    // A held row through a change of layout: the widget's by its row, an
    // added one by its place among the added.
    struct Kept {
        QModelIndex held;
        QPersistentModelIndex source;
        Folder* folder;
        int added;
        int column;
    };
    std::vector<Kept> m_kept;

    // The folder an added row belongs to; null for any other index.
    Folder* FolderOf(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != this || !m_ours.contains(index.internalPointer()))
            return nullptr;
        return static_cast<Folder*>(index.internalPointer());
    }

    // The folder of the widget's model's row, listed the first time it is
    // asked about; null for a row that is no folder.
    Folder* FolderFor(const QModelIndex& sourceParent) const
    {
        if (!sourceParent.isValid() || sourceParent.column() != 0 || !Files()->isDir(sourceParent))
            return nullptr;
        const QString path = Files()->filePath(sourceParent);
        auto found = m_folders.find(path);
        if (found != m_folders.end())
            return found->second.get();
        auto folder = std::make_unique<Folder>();
        folder->source = sourceParent;
        folder->path = path;
        folder->read = m_read.contains(path);
        List(*folder, Files()->iconProvider());
        folder->visible = Visible(*folder);
        Folder* made = folder.get();
        m_ours.insert(made);
        m_folders.emplace(path, std::move(folder));
        return made;
    }

    // The folder read as the bytes the disk holds: each entry whose name
    // the widget cannot show.
    static void List(Folder& folder, const QAbstractFileIconProvider* icons)
    {
        CString base = FromQ(folder.path);
        if (base.IsEmpty() || base[base.GetLength() - 1] != u'/')
            base += u"/";
        CFileFind finder;
        BOOL more = finder.FindFile(base + u"*");
        while (more) {
            more = finder.FindNextFile();
            const CString name = finder.GetFileName();
            const CString shown = PathForDisplay(name);
            if (finder.IsDots() || shown == name)
                continue;
            DroppedFile file;
            file.carried = ToQString(finder.GetFilePath());
            file.shown = ToQString(shown);
            file.folder = finder.IsDirectory() || IsFolder(finder.GetFilePath());
            if (file.folder)
                file.type = icons ? FolderType(*icons, finder.GetFilePath()) : QString();
            else
                file.type = FileType(finder.GetFilePath(), file.shown);
            file.size = finder.GetLength();
            const std::int64_t written = FileStamp::WrittenAt(finder.GetFilePath());
            if (written >= 0)
                file.written = QDateTime::fromMSecsSinceEpoch(written / 1000000);
            folder.all.push_back(std::move(file));
        }
        // As the widget orders its own: folders first, then by name; names
        // shown alike by their bytes.
        std::sort(folder.all.begin(), folder.all.end(), [](const DroppedFile& a, const DroppedFile& b) {
            if (a.folder != b.folder)
                return a.folder;
            const int byName = QString::localeAwareCompare(a.shown, b.shown);
            return byName != 0 ? byName < 0 : a.carried < b.carried;
        });
    }

    bool PassesNames(const QString& shown) const
    {
        const QStringList patterns = Files()->nameFilters();
        if (patterns.isEmpty())
            return true;
        const auto options = Files()->filter() & QDir::CaseSensitive ? QRegularExpression::NoPatternOption
                                                                      : QRegularExpression::CaseInsensitiveOption;
        for (const QString& pattern : patterns) {
            const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern), options);
            if (expression.match(shown).hasMatch())
                return true;
        }
        return false;
    }

    // The entries the widget's filters let through: folders and files
    // where it lists them, hidden ones when it shows them, and the type's
    // patterns for files (a file of another type stays, greyed, where the
    // widget greys rather than hides).
    std::vector<std::size_t> Visible(const Folder& folder) const
    {
        std::vector<std::size_t> out;
        if (!folder.read)
            return out;
        const QDir::Filters filter = Files()->filter();
        for (std::size_t i = 0; i < folder.all.size(); ++i) {
            const DroppedFile& entry = folder.all[i];
            if (!(filter & (entry.folder ? QDir::Filters(QDir::Dirs | QDir::AllDirs) : QDir::Filters(QDir::Files))))
                continue;
            if (entry.shown.startsWith(u'.') && !(filter & QDir::Hidden))
                continue;
            if (entry.folder || Files()->nameFilterDisables() || PassesNames(entry.shown))
                out.push_back(i);
        }
        return out;
    }

    FileDialogDiskNames& m_owner;
    mutable std::map<QString, std::unique_ptr<Folder>> m_folders;
    std::set<QString> m_read;
    mutable std::set<const void*> m_ours;
};

bool ThereToOpen(const QString& path)
{
    const CString file = FromQ(path);
    return PathExists(file) && !IsFolder(file);
}

bool FolderThere(const QString& path) { return IsFolder(FromQ(path)); }

// Whether the widget may close with a choice holding a name only the
// added rows have, asking as the widget asks about its own.
bool Acceptable(QFileDialog& dialog, const QStringList& chosen)
{
    if (dialog.fileMode() == QFileDialog::Directory)
        return std::all_of(chosen.begin(), chosen.end(), FolderThere);
    if (dialog.acceptMode() == QFileDialog::AcceptOpen)
        return std::all_of(chosen.begin(), chosen.end(), ThereToOpen);
    const CString file = FromQ(chosen.front());
    if (IsFolder(file))
        return false;
    if (!PathExists(file) || dialog.testOption(QFileDialog::DontConfirmOverwrite))
        return true;
    const QString shown = ToQString(PathForDisplay(file));
    const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                 .arg(shown.mid(shown.lastIndexOf(u'/') + 1));
    return QMessageBox::warning(&dialog, dialog.windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

// Watches the widget for what it would do wrong with an added row: its
// own selection handling takes one for a folder (no name in the name box,
// OK disabled), and its activation would go to the top of the disk. A
// folder the widget cannot name is shown through a handle's name of it
// (FolderHandle), which never reaches the program or the person.
struct FileDialogDiskNames::Hookup : QObject {
    explicit Hookup(QFileDialog& d) : dialog(d) {}

    QFileDialog& dialog;
    DiskNamesModel* model = nullptr;   // the widget's, once it is set
    QLineEdit* name = nullptr;
    QItemSelectionModel* selection = nullptr;
    QComboBox* lookIn = nullptr;
    // The added rows last chosen: the widget's model re-sorts its rows now
    // and then, and the selection of an added row goes with it, while the
    // name box still shows the name.
    std::set<const DroppedFile*> chosen;
    // The folders entered by a handle's name, held while the dialog runs:
    // its Back button may lead to them again.
    struct StandIn {
        std::unique_ptr<FolderHandle> handle;
        QString path;      // the handle's name
        QString carried;   // the folder's own
    };
    std::vector<StandIn> standIns;
    QString shownRoot;     // the folder the widget shows, as it names it
    bool relabelling = false;
    // The folders shown, each by its own name, and the place of the one
    // shown now: Back, Forward and Up go by these. The widget's own history
    // keeps the handles' names of folders it cannot name, and the folder of
    // the handles itself, which are no folders of the person's.
    std::vector<QString> visited;
    int visitedAt = -1;
    bool stepping = false;
    QAbstractButton* backButton = nullptr;
    QAbstractButton* forwardButton = nullptr;

    QFileSystemModel* Files() const { return static_cast<QFileSystemModel*>(model->sourceModel()); }

    // The widget's path as the disk names it: a handle's name for a folder
    // becomes the folder's own.
    QString Unstand(const QString& path) const
    {
        for (const StandIn& in : standIns)
            if (path == in.path || path.startsWith(in.path + u'/'))
                return in.carried + path.mid(in.path.size());
        return path;
    }

    // The folder's name for the widget.
    QString StandInFor(const QString& carried)
    {
        if (!HoldsCarriedBytes(carried))
            return carried;
        for (const StandIn& in : standIns)
            if (in.carried == carried)
                return in.path;
        auto handle = std::make_unique<FolderHandle>(FromQ(carried));
        if (!handle->IsOpen())
            return {};
        const QString path = ToQString(handle->Path());
        standIns.push_back({std::move(handle), path, carried});
        return path;
    }

    // The folder shown, as the widget shows a folder it enters itself.
    void Enter(const QString& carried)
    {
        const QString path = StandInFor(QDir::cleanPath(carried));
        if (path.isEmpty())
            return;
        dialog.setDirectory(path);
        if (name && dialog.fileMode() == QFileDialog::Directory)
            name->clear();
        emit dialog.directoryEntered(path);
    }

    // Whether the widget shows the folder that holds the handles' names.
    bool IsHandlesFolder(const QString& path) const
    {
        return std::any_of(standIns.begin(), standIns.end(),
                           [&path](const StandIn& in) { return FolderPathOf(in.path) == path; });
    }

    // The widget went up from a folder it knows by a handle's name, to the
    // folder of the handles: the folder above is the one meant.
    void RootChanged(const QString& root)
    {
        const QString before = shownRoot;
        shownRoot = root;
        if (!IsHandlesFolder(root))
            Visited(Unstand(root));
        // A folder typed into the name box and Return entered it: the
        // completion list the typing opened lists the folder left, and
        // would take the next click.
        if (name && name->completer() && name->completer()->popup()->isVisible())
            name->completer()->popup()->hide();
        const QString carried = Unstand(before);
        if (carried == before || Unstand(root) != root || before.left(before.lastIndexOf(u'/')) != root)
            return;
        // Once the widget is done with its own move.
        QTimer::singleShot(0, this, [this, carried] { Enter(FolderPathOf(carried)); });
    }

    // A folder shown: a new step of the way unless Back or Forward led
    // there. The buttons follow, after the widget set them by its own.
    void Visited(const QString& carried)
    {
        if (!stepping && (visitedAt < 0 || visited[static_cast<std::size_t>(visitedAt)] != carried)) {
            visited.resize(static_cast<std::size_t>(visitedAt + 1));
            visited.push_back(carried);
            ++visitedAt;
        }
        ShowSteps();
    }

    void ShowSteps()
    {
        if (backButton)
            backButton->setEnabled(visitedAt > 0);
        if (forwardButton)
            forwardButton->setEnabled(visitedAt + 1 < static_cast<int>(visited.size()));
    }

    // Back (-1) or Forward (+1).
    void Step(int by)
    {
        const int to = visitedAt + by;
        if (to < 0 || to >= static_cast<int>(visited.size()))
            return;
        visitedAt = to;
        stepping = true;
        Enter(visited[static_cast<std::size_t>(to)]);
        stepping = false;
        ShowSteps();
    }

    // The folder above the one shown, by its own name.
    void Up()
    {
        const QString carried = Unstand(shownRoot);
        if (!carried.isEmpty() && carried != u'/')
            Enter(FolderPathOf(carried));
    }

    // The widget's buttons and keys for Back, Forward and Up lead through
    // these instead.
    void TakeSteps()
    {
        const auto take = [this](const char* name, std::function<void()> step) {
            auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (!button)
                return button;
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QAbstractButton::clicked, this, std::move(step));
            return button;
        };
        backButton = take("backButton", [this] { Step(-1); });
        forwardButton = take("forwardButton", [this] { Step(1); });
        take("toParentButton", [this] { Up(); });
        if (!IsHandlesFolder(shownRoot))
            Visited(Unstand(shownRoot));
    }

    // The keys the widget's lists take for Back, Forward and Up; true when
    // the key was one.
    bool StepKey(const QKeyEvent& key)
    {
        const bool alt = key.modifiers() == Qt::AltModifier;
        if (key.key() == Qt::Key_Backspace && key.modifiers() == Qt::NoModifier)
            Up();
        else if (key.key() == Qt::Key_Back || (alt && key.key() == Qt::Key_Left))
            Step(-1);
        else if (key.key() == Qt::Key_Forward || (alt && key.key() == Qt::Key_Right))
            Step(1);
        else
            return false;
        return true;
    }

    // The folders the widget keeps for its next runs ("Look in"'s recent
    // places), each by a name it can show: a handle's name leads nowhere
    // once the handle is gone.
    QStringList ShownHistory() const
    {
        QStringList kept;
        for (const QString& path : dialog.history()) {
            QString carried = Unstand(path);
            if (IsHandlesFolder(path))
                continue;
            while (HoldsCarriedBytes(carried))
                carried = FolderPathOf(carried);
            if (!carried.isEmpty() && !kept.contains(carried))
                kept << carried;
        }
        return kept;
    }

    // "Look in" names a folder by its handle's name as the folder's own,
    // readable.
    void Relabel()
    {
        if (!lookIn || relabelling || standIns.empty())
            return;
        relabelling = true;
        QAbstractItemModel* places = lookIn->model();
        for (int row = 0; row < places->rowCount(); ++row) {
            const QModelIndex at = places->index(row, 0);
            const QString text = at.data().toString();
            const QString carried = Unstand(text);
            if (carried != text)
                places->setData(at, ToQString(PathForDisplay(FromQ(carried))));
        }
        relabelling = false;
        lookIn->update();
    }

    // The list "Look in" opens names the folders above the one shown. Above
    // a folder shown by a handle's name it would name the handles' own
    // folders: they give way to the folders above the folder itself.
    void MendPlaces()
    {
        const QString carried = Unstand(shownRoot);
        if (!lookIn || carried == shownRoot)
            return;
        // The toolkit's role for the place a row leads to.
        constexpr int kPlaceRole = Qt::UserRole + 1;
        auto* places = qobject_cast<QStandardItemModel*>(lookIn->model());
        if (!places)
            return;
        const QIcon folderIcon = places->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        const QString handlesFolder = FolderPathOf(standIns.front().path);
        relabelling = true;
        for (int row = places->rowCount() - 1; row > 0; --row) {
            const QString place = places->index(row, 0).data(kPlaceRole).toUrl().toLocalFile();
            if (!place.isEmpty() && place != u'/' && (handlesFolder == place || handlesFolder.startsWith(place + u'/')))
                places->removeRow(row);
        }
        int at = 1;
        for (QString above = FolderPathOf(carried); above != u'/' && !above.isEmpty(); above = FolderPathOf(above)) {
            auto* item = new QStandardItem(folderIcon, ToQString(PathForDisplay(FromQ(above))));
            item->setData(QUrl::fromLocalFile(StandInFor(above)), kPlaceRole);
            places->insertRow(at++, item);
        }
        relabelling = false;
    }

    // The chosen rows' names in the name box, as the widget writes a
    // choice of its own rows: a folder's only where folders are chosen.
    void ShowChoice()
    {
        QStringList names;
        std::set<const DroppedFile*> added;
        const bool folders = dialog.fileMode() == QFileDialog::Directory;
        const QModelIndexList rows = selection->selectedRows();
        for (const QModelIndex& row : rows) {
            if (const DroppedFile* file = model->Dropped(row)) {
                added.insert(file);
                if (!file->folder || folders)
                    names << file->shown;
            } else if (folders || !Files()->isDir(model->mapToSource(row))) {
                names << row.data().toString();
            }
        }
        if (!rows.isEmpty())
            chosen = added;
        if (added.empty() || !name || names.isEmpty())
            return;
        if (names.size() > 1)
            for (QString& n : names)
                n = u'"' + n + u'"';
        if (!name->hasFocus() && name->isVisible())
            name->setText(names.join(u' '));
        EnableOk();
    }

    // The one folder the choice names, which the widget could not enter
    // itself; empty for anything else.
    QString FolderToEnter() const
    {
        const QStringList chosen = Chosen();
        if (chosen.size() != 1 || !HoldsCarriedBytes(chosen.front()) || !IsFolder(FromQ(chosen.front())))
            return {};
        return chosen.front();
    }

    // OK for a choice holding an added name the widget's check refused.
    void EnableOk()
    {
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* ok = buttons ? buttons->button(dialog.acceptMode() == QFileDialog::AcceptOpen
                                                        ? QDialogButtonBox::Open
                                                        : QDialogButtonBox::Save)
                                  : nullptr;
        if (!ok || ok->isEnabled())
            return;
        const QStringList chosen = Chosen();
        const bool added = std::any_of(chosen.begin(), chosen.end(), HoldsCarriedBytes);
        const bool there = std::all_of(chosen.begin(), chosen.end(), ThereToOpen);
        if (added && (there || dialog.acceptMode() == QFileDialog::AcceptSave || !FolderToEnter().isEmpty()))
            ok->setEnabled(true);
    }

    QStringList Chosen() const
    {
        QStringList out;
        for (const QString& path : dialog.selectedFiles())
            out << Carried(path);
        return out;
    }

    // The path as the disk names it: a shown name of an added row in a
    // listed folder becomes that row's; of two rows shown alike, the one
    // chosen last.
    QString Carried(const QString& path) const
    {
        if (HoldsCarriedBytes(path))
            return Unstand(path);
        const Folder* folder = model->Listed(FolderPathOf(path));
        if (!folder)
            return Unstand(path);
        const QString shown = path.mid(path.lastIndexOf(u'/') + 1);
        const DroppedFile* first = nullptr;
        for (const DroppedFile& file : folder->all) {
            if (file.shown != shown)
                continue;
            if (chosen.contains(&file))
                return Unstand(file.carried);
            if (!first)
                first = &file;
        }
        return Unstand(first ? first->carried : path);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (lookIn && watched == lookIn->view() && event->type() == QEvent::Show) {
            MendPlaces();
            return false;
        }
        QAbstractItemView* view = nullptr;
        QModelIndex at;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            view = qobject_cast<QAbstractItemView*>(watched);
            const bool list = view && (!lookIn || view != lookIn->view());
            if (list && StepKey(*static_cast<QKeyEvent*>(event)))
                return true;
            if (view && (key == Qt::Key_Return || key == Qt::Key_Enter))
                at = view->currentIndex();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            view = watched->parent() ? qobject_cast<QAbstractItemView*>(watched->parent()) : nullptr;
            if (view && mouse->button() == Qt::LeftButton)
                at = view->indexAt(mouse->position().toPoint());
        }
        const DroppedFile* entry = view ? model->Dropped(at) : nullptr;
        if (!entry || !(model->flags(at) & Qt::ItemIsEnabled))
            return false;
        // Opened or entered as the widget does for a row of its own; its
        // activation would take the row for the top of the disk.
        if (entry->folder)
            Enter(Unstand(entry->carried));
        else
            static_cast<QDialog&>(dialog).accept();
        return true;
    }
};

FileDialogDiskNames::FileDialogDiskNames(QFileDialog& dialog) : m(std::make_unique<Hookup>(dialog))
{
    m->model = new DiskNamesModel(&dialog, *this);
    // The widget makes its own model the source and owns this one.
    dialog.setProxyModel(m->model);
    QObject::connect(&dialog, &QFileDialog::filterSelected, m.get(), [this] { m->model->Refilter(); });
    QObject::connect(m->model->sourceModel(), &QAbstractItemModel::layoutChanged, m.get(),
                     [this] { m->model->Refilter(); });
    QObject::connect(m->Files(), &QFileSystemModel::directoryLoaded, m.get(),
                     [this](const QString& path) { m->model->Read(path); });
    m->shownRoot = m->Files()->rootPath();
    QObject::connect(m->Files(), &QFileSystemModel::rootPathChanged, m.get(),
                     [this](const QString& root) { m->RootChanged(root); });
    m->lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    if (m->lookIn) {
        QAbstractItemModel* places = m->lookIn->model();
        QObject::connect(places, &QAbstractItemModel::rowsInserted, m.get(), [this] { m->Relabel(); });
        QObject::connect(places, &QAbstractItemModel::dataChanged, m.get(), [this] { m->Relabel(); });
        QObject::connect(places, &QAbstractItemModel::modelReset, m.get(), [this] { m->Relabel(); });
        m->lookIn->view()->installEventFilter(m.get());
    }
    m->TakeSteps();
    m->name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    m->selection = list ? list->selectionModel() : nullptr;
    if (!m->selection)
        return;
    // After the widget's own handlers, which these follow.
    QObject::connect(m->selection, &QItemSelectionModel::selectionChanged, m.get(), [this] { m->ShowChoice(); });
    QObject::connect(m->selection, &QItemSelectionModel::currentChanged, m.get(), [this] { m->EnableOk(); });
    if (m->name)
        QObject::connect(m->name, &QLineEdit::textChanged, m.get(), [this] { m->EnableOk(); });
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list), static_cast<QAbstractItemView*>(details)}) {
        if (!view)
            continue;
        view->installEventFilter(m.get());
        view->viewport()->installEventFilter(m.get());
    }
}

FileDialogDiskNames::~FileDialogDiskNames()
{
    // The widget remembers the last folder it showed for the next dialog;
    // a handle's name would lead nowhere once the handle is gone, so it
    // remembers the nearest folder above that it can name.
    m->dialog.setHistory(m->ShownHistory());
    QString shown = m->Unstand(m->shownRoot);
    if (shown == m->shownRoot)
        return;
    while (HoldsCarriedBytes(shown))
        shown = FolderPathOf(shown);
    m->dialog.setDirectory(shown);
}

void FileDialogDiskNames::ShowFolder(const QString& folder)
{
    m->Enter(folder);
}

QString FileDialogDiskNames::Carried(const QString& path) const
{
    return m->Carried(path);
}

QString FileDialogDiskNames::Shown(const QString& path) const
{
    return ToQString(PathForDisplay(FromQ(Carried(path))));
}

FileDialogDiskNames* FileDialogDiskNames::Of(const QFileDialog& dialog)
{
    auto* model = dynamic_cast<DiskNamesModel*>(dialog.proxyModel());
    return model ? &model->Owner() : nullptr;
}

QStringList FileDialogDiskNames::Chosen() const
{
    return m->selection ? m->Chosen() : m->dialog.selectedFiles();
}

bool FileDialogDiskNames::EnterChosenFolder()
{
    // Where folders are chosen, OK takes the folder named.
    if (m->dialog.fileMode() == QFileDialog::Directory)
        return false;
    const QString folder = m->FolderToEnter();
    if (folder.isEmpty())
        return false;
    m->Enter(folder);
    if (m->name)
        m->name->clear();
    return true;
}

bool FileDialogDiskNames::TakeOk() const
{
    const QStringList chosen = Chosen();
    if (!std::any_of(chosen.begin(), chosen.end(), HoldsCarriedBytes))
        return false;
    QFileDialog& dialog = m->dialog;
    if (Acceptable(dialog, chosen))
        static_cast<QDialog&>(dialog).QDialog::accept();
    return true;
}
