#pragma once

#include <QString>
#include <QWidget>

#include <exception>

class QHBoxLayout;
class QVBoxLayout;

namespace nivora {

class DeferredReload;
class ProviderBase;

// A page of the shell that shows what providers hold: the page's title, with its command
// buttons at the right, over its content, in the standard page padding. After a followed
// provider changes it reads them again with reload(), once for several changes made together
// and only while it is shown; a hidden page reads them when it is next shown.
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
    // Puts a widget at the right of the title, after those added before it (the page's command
    // buttons); the page takes ownership.
    void addToHeader(QWidget* widget);
    void follow(ProviderBase& provider);

private:
    QVBoxLayout* m_column;
    QHBoxLayout* m_header;
    DeferredReload* m_reload;
};

}  // namespace nivora
