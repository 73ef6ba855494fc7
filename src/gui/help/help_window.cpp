/*
 * Builds the help window from a manual folder. The left pane holds back and home buttons, a search
 * box and a contents list; a QTextBrowser shows pages as Markdown. Every way of moving (list,
 * home, internal links, back) goes through openPage, which reports missing pages to the message
 * sink and keeps the back history. The page list is read once and serves both the contents and the
 * search: a query replaces the list with hits, and an empty one restores the contents.
 */
#include "gui/help/help_window.h"

#include "core/common/app_paths.h"
#include "gui/common/message_box_sink.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace lirra::gui {

namespace {
const QString Title = QStringLiteral("Lirra宝典");
// Each list item stores its page's file name under this role; openPage compares it to select the
// matching row.
constexpr int FileRole = Qt::UserRole;
} // namespace

HelpWindow::HelpWindow(ManualFolder manual, QWidget *owner, MessageSink *messages)
    : QWidget(owner, Qt::Window), m_manual(std::move(manual)), m_messages(messages)
{
    // When no sink is given, one owned by this window is made; m_ownMessages keeps it alive for as
    // long as m_messages points to it.
    if (!m_messages) {
        m_ownMessages = std::make_unique<MessageBoxSink>(this, Title);
        m_messages = m_ownMessages.get();
    }
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(Title);
    setAccessibleName(Title);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("后退"));
    m_back->setObjectName(QStringLiteral("back"));
    m_back->setAccessibleName(QStringLiteral("后退"));
    m_back->setEnabled(false);
    auto *home = new QPushButton(QStringLiteral("目录首页"));
    home->setObjectName(QStringLiteral("home"));
    home->setAccessibleName(QStringLiteral("目录首页"));
    buttons->addWidget(m_back);
    buttons->addWidget(home);
    leftLayout->addLayout(buttons);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setAccessibleName(QStringLiteral("搜索手册"));
    m_search->setPlaceholderText(QStringLiteral("搜索：输入要找的词"));
    m_search->setClearButtonEnabled(true);
    leftLayout->addWidget(m_search);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("contents"));
    m_list->setAccessibleName(QStringLiteral("目录"));
    m_list->setWordWrap(true);
    leftLayout->addWidget(m_list);

    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("page"));
    m_browser->setAccessibleName(QStringLiteral("手册页面"));
    // The browser does not follow links itself: anchorClicked goes to followLink, which chooses
    // between the desktop browser and manual pages.
    m_browser->setOpenLinks(false);

    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::search);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openPage(item->data(FileRole).toString(), true); });
    // A click that also activates opens the page twice; the second call adds no history entry
    // because the file equals m_current.
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { openPage(item->data(FileRole).toString(), true); });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_back, &QPushButton::clicked, this, &HelpWindow::goBack);
    // first() is taken, so pageFiles() must not be empty here.
    connect(home, &QPushButton::clicked, this, [this] { openPage(ManualFolder::pageFiles().first(), true); });

    // Capped at 960×720 and at three quarters of the owner's screen, or of the primary screen
    // without an owner. For example, a 1280×800 area gives 960×600.
    const QRect available = (owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(960, available.width() * 3 / 4), std::min(720, available.height() * 3 / 4));
    m_pages = m_manual.pages();
    fillContents();
}

HelpWindow::~HelpWindow() = default;

ManualFolder HelpWindow::installedManual()
{
    const AppPaths paths = AppPaths::fromEnvironment();
    const QString folder = ManualFolder::installedFolder();
    // The dictionary folder is "dict" inside the data folder.
    return ManualFolder(folder, ManualFacts{QCoreApplication::applicationVersion(), paths.dataFolder(),
                                            paths.configFolder(), paths.cacheFolder(), folder,
                                            QDir(paths.dataFolder()).filePath(QStringLiteral("dict"))});
}

bool HelpWindow::showPage(const QString &file)
{
    // The window is shown and raised even when the page fails; the page shown before, or the
    // not-installed text, stays.
    const bool shown = openPage(file, true);
    show();
    raise();
    activateWindow();
    return shown;
}

bool HelpWindow::openPage(const QString &file, bool remember)
{
    QString error;
    const auto page = m_manual.page(file, &error);
    if (!page) {
        m_messages->showMessage(QStringLiteral("找不到手册页面“%1”：%2。\n手册文件夹：%3").arg(file, error, m_manual.folder()),
                                Title, MessageIcon::Warning);
        // On failure the current page is kept; only when nothing has been shown yet does the
        // browser get a placeholder naming the file.
        if (m_current.isEmpty())
            m_browser->setPlainText(QStringLiteral("手册页面“%1”没有安装。请从左边的目录选择其他页面。").arg(file));
        return false;
    }
    // The page being left is pushed only when remembering, a page was shown and the target
    // differs, so reopening the same page adds nothing.
    if (remember && !m_current.isEmpty() && m_current != file)
        m_history << m_current;
    m_back->setEnabled(!m_history.isEmpty());
    m_current = file;
    m_browser->setMarkdown(page->text);
    // The title is the manual's name alone when the page's title equals it, otherwise "page —
    // Lirra宝典".
    setWindowTitle(page->title == Title ? Title : page->title + QStringLiteral(" — ") + Title);
    // A page found by a search opens at the first place of the first word.
    const QString firstWord = m_search->text().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!firstWord.isEmpty())
        m_browser->find(firstWord);
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(FileRole).toString() == file) {
            // No list signal fires while the row is selected to match the page that was opened.
            const QSignalBlocker block(m_list);
            m_list->setCurrentRow(row);
        }
    }
    return true;
}

void HelpWindow::fillContents()
{
    m_list->clear();
    for (const ManualPageText &page : m_pages) {
        auto *item = new QListWidgetItem(page.title, m_list);
        item->setData(FileRole, page.file);
    }
}

void HelpWindow::search(const QString &query)
{
    if (query.trimmed().isEmpty()) {
        fillContents();
        return;
    }
    m_list->clear();
    const QList<ManualSearchHit> hits = searchManual(m_pages, query);
    if (hits.isEmpty()) {
        auto *item = new QListWidgetItem(QStringLiteral("没有找到“%1”").arg(query.trimmed()), m_list);
        // The no-result line has no flags, so it cannot be selected or activated.
        item->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const ManualSearchHit &hit : hits) {
        // Each hit shows its title and excerpt on two lines; the excerpt is also the tooltip.
        auto *item = new QListWidgetItem(hit.title + QLatin1Char('\n') + hit.excerpt, m_list);
        item->setData(FileRole, hit.file);
        item->setToolTip(hit.excerpt);
    }
}

void HelpWindow::followLink(const QUrl &url)
{
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(url);
        return;
    }
    // A link without a scheme is opened by its file name only, so "sub/page.md" opens "page.md".
    // Other schemes are ignored.
    if (url.scheme().isEmpty() && !url.path().isEmpty())
        openPage(QFileInfo(url.path()).fileName(), true);
}

void HelpWindow::goBack()
{
    if (m_history.isEmpty())
        return;
    const QString previous = m_history.takeLast();
    // remember=false keeps the page being left from being pushed back. The entry is already
    // removed, even if opening it fails.
    openPage(previous, false);
    m_back->setEnabled(!m_history.isEmpty());
}

} // namespace lirra::gui
