#pragma once

#include <QString>
#include <QWidget>

#include <exception>

class QVBoxLayout;

namespace nivora {

class ProviderBase;

// A page of the shell that shows what providers hold: the page's title over its content, in
// the standard page padding. After a followed provider changes it reads them again with
// reload(), once for several changes made together and only while it is shown; a hidden page
// reads them when it is next shown.
class ProviderPage : public QWidget {
    Q_OBJECT

public:
    explicit ProviderPage(const QString& title, QWidget* parent = nullptr);

    // Reads the followed providers again and shows what they hold.
    virtual void reload() = 0;

    // The sentence a failure shows: the program's own for its exceptions, else the text.
    static QString sentenceOf(const std::exception& error);

protected:
    // The column below the title, for the page's content.
    QVBoxLayout* column() const { return m_column; }
    void follow(ProviderBase& provider);
    void showEvent(QShowEvent* event) override;

private:
    void followChange();

    QVBoxLayout* m_column;
    bool m_stale = true;
    bool m_reloadQueued = false;
};

}  // namespace nivora
