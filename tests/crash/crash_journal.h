#pragma once

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>

namespace nivora::testing {

// The crash child's record of what it did, one line each, flushed to the disk before the
// child goes on:
//   "begin N kind args..."  written before operation N starts;
//   "staged N"               written by a restore once its backup is staged: from then on
//                            the next start swaps it in;
//   "done N kind ok extra" or "done N kind refused"  written after it committed or was turned
//                            away, before the next one starts;
//   "kill N present extra" or "kill N absent"  the crash test's finding, after a kill, for the
//                            operation that was in flight.
// Operations are numbered across every run of the child, so each tag "op N" the child leaves
// in the database names exactly one operation.
struct CrashOp {
    enum class Status { inFlight, done, refused, present, absent };

    qint64 number = 0;
    QString kind{};
    QStringList args{};
    Status status = Status::inFlight;
    // The receipt number of a recorded receipt.
    QString extra{};
    // A restore whose backup was staged.
    bool staged = false;

    // Whether the operation's writes must be in the database.
    bool committed() const { return status == Status::done || status == Status::present; }
};

class CrashJournal {
public:
    explicit CrashJournal(QString path) : m_path(std::move(path)) {}

    // Appends one line and waits until it is on the disk. A line torn by a kill before it was
    // whole is closed first, so it spoils only itself.
    void append(const QString& line) const {
        const int file =
            ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (file < 0) {
            throw std::runtime_error("the crash journal could not be opened");
        }
        QByteArray bytes = line.toUtf8() + '\n';
        if (endsTorn()) {
            bytes.prepend('\n');
        }
        const bool written =
            ::write(file, bytes.constData(), bytes.size()) == bytes.size() && ::fsync(file) == 0;
        ::close(file);
        if (!written) {
            throw std::runtime_error("the crash journal could not be written");
        }
    }

    // Every operation begun, in order, with what became of it.
    QList<CrashOp> operations() const {
        QList<CrashOp> operations;
        QHash<qint64, qsizetype> byNumber;
        for (const QString& line : lines()) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() < 2) {
                continue;
            }
            bool numbered = false;
            const qint64 number = words[1].toLongLong(&numbered);
            if (!numbered) {
                continue;
            }
            if (words[0] == QStringLiteral("staged") && byNumber.contains(number)) {
                operations[byNumber.value(number)].staged = true;
                continue;
            }
            if (words.size() < 3) {
                continue;
            }
            if (words[0] == QStringLiteral("begin")) {
                byNumber.insert(number, operations.size());
                operations.append(
                    CrashOp{.number = number, .kind = words[2], .args = words.mid(3)});
                continue;
            }
            if (!byNumber.contains(number)) {
                continue;
            }
            CrashOp& op = operations[byNumber.value(number)];
            const QString verdict = words[0] == QStringLiteral("done") ? words.value(3) : words[2];
            if (verdict == QStringLiteral("ok")) {
                op.status = CrashOp::Status::done;
                op.extra = words.value(4);
            } else if (verdict == QStringLiteral("refused")) {
                op.status = CrashOp::Status::refused;
            } else if (verdict == QStringLiteral("present")) {
                op.status = CrashOp::Status::present;
                op.extra = words.value(3);
            } else if (verdict == QStringLiteral("absent")) {
                op.status = CrashOp::Status::absent;
            }
        }
        return operations;
    }

    // The moment the child's clock stands at for operation `number`: each operation has one
    // of its own, so its backup, its archive and its challans' stamps name it.
    static QDateTime momentOf(qint64 number) {
        return QDateTime(QDate(2025, 5, 15), QTime(10, 0)).addSecs(number);
    }

    // The number the next operation takes.
    qint64 nextNumber() const {
        const QList<CrashOp> all = operations();
        return all.isEmpty() ? 1 : all.constLast().number + 1;
    }

private:
    QStringList lines() const {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // A last line without its newline was cut short by a kill.
        result.removeLast();
        return result;
    }

    bool endsTorn() const {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
            return false;
        }
        file.seek(file.size() - 1);
        return file.read(1) != "\n";
    }

    QString m_path;
};

}  // namespace nivora::testing
