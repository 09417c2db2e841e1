#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class Database;

// An archive recorded before the live data kept what it holds, whose file has not been read
// for it since: the file was missing or unreadable at every start. What such an archive holds
// is not known, so nothing it may hold is taken as free: not a receipt's other part, not a
// number, not a billed month, not a student's history. It may hold anything dated up to the
// later of its session's end and the day it was made (nothing is archived after that day),
// and challans only of the students there were when the live data began keeping them.
struct ArchiveDoubt {
    qint64 archiveId = 0;
    // The name it was archived under.
    QString name;
    QString filePath;

    // The end of a refusal, from "its file": which file has not been read, and what the
    // office does about it.
    QString unreadFile() const;

    // The archives not read for their receipts and numbers that may hold one dated on `day`
    // or later, oldest first.
    static QList<ArchiveDoubt> allDatedFrom(const Database& live, const QDate& day);
    // The first of them; nothing when none may.
    static std::optional<ArchiveDoubt> datedFrom(const Database& live, const QDate& day);
    // An archive not read for its challans that may hold a challan of the student for a month
    // from `firstMonth` to `lastMonth` (no end when nothing), both included.
    static std::optional<ArchiveDoubt> challansIn(const Database& live, qint64 studentId,
                                                  const QDate& firstMonth,
                                                  const std::optional<QDate>& lastMonth);
    // An archive not read for its challans that may hold any challan of the student.
    static std::optional<ArchiveDoubt> challansOf(const Database& live, qint64 studentId);
    // Whether any archive has not been read for its challans: most databases have none, so a
    // billing run of thousands of students asks once.
    static bool anyChallansUnread(const Database& live);
};

}  // namespace nivora
