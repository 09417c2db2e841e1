#pragma once

#include <QString>

#include <stdexcept>

namespace nivora {

// The root of every error the program reports to the office user. The message is one
// finished sentence in the system's own words, ready to show in an error bar.
class AppException : public std::runtime_error {
public:
    explicit AppException(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

    // The sentence a failure is told by: the program's own for its exceptions, the library's
    // description for any other.
    static QString sentenceOf(const std::exception& error) {
        if (const auto* own = dynamic_cast<const AppException*>(&error)) {
            return own->message();
        }
        return QString::fromLocal8Bit(error.what());
    }

private:
    QString m_message;
};

}  // namespace nivora
