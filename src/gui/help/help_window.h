#pragma once
// The help window "Lirra宝典": the installed manual's pages with a contents list, a search over
// every page and a browser that follows the links between pages. Links to web addresses go to the
// desktop's browser; a page that is missing gives a message naming it and the window stays as it
// was.

#include "core/manual/manual_folder.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace lirra {
class MessageSink;
}

namespace lirra::gui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // owner: the window it belongs to (kept above it, closed with it); messages: where a missing
    // page is reported (null: message boxes over this window).
    HelpWindow(ManualFolder manual, QWidget *owner = nullptr, MessageSink *messages = nullptr);
    ~HelpWindow() override;

    // The manual installed beside the program, with the facts of this installation.
    static ManualFolder installedManual();

    // Shows the window (raised) at page; false, after the message, when the page cannot be read.
    bool showPage(const QString &file);
    const QString &currentPage() const { return m_current; }

private:
    bool openPage(const QString &file, bool remember);
    void fillContents();
    void search(const QString &query);
    void followLink(const QUrl &url);
    void goBack();

    ManualFolder m_manual;
    std::unique_ptr<MessageSink> m_ownMessages;
    MessageSink *m_messages;
    QList<ManualPageText> m_pages; // read once, for the contents and the search
    QString m_current;
    QStringList m_history;
    QLineEdit *m_search = nullptr;
    QListWidget *m_list = nullptr;
    QTextBrowser *m_browser = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace lirra::gui
