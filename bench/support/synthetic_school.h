#pragma once

#include "core/utils/clock.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace nivora {

class Database;

// A deterministic school for the benchmarks, written through the program's own repositories
// so that the database holds what the program itself would hold. The same seed and size give
// the same school on every machine.
class SyntheticSchool {
public:
    struct Size {
        QString name;
        int students;
        int classes;
    };
    static Size small() { return {QStringLiteral("small"), 500, 10}; }
    static Size large() { return {QStringLiteral("large"), 5000, 100}; }

    // The months billed: three sessions from April to March. The last month of the last
    // session is left unbilled, so the billing benchmark has a real month to commit.
    static constexpr int sessions = 3;
    static constexpr int firstYear = 2023;

    SyntheticSchool(Database& database, Size size, std::uint64_t seed = 20261214);

    // Writes the whole school; `progress` hears a line per billed month.
    void generate(const std::function<void(const QString&)>& progress = {});

    // The month left for the billing benchmark.
    static int openYear() { return firstYear + sessions; }
    static int openMonth() { return 3; }

private:
    std::uint64_t next();
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

    void writeStructure();
    void admitStudents();
    void giveConcessions();
    void groupFamilies();
    void billSession(int session, const std::function<void(const QString&)>& progress);
    void promoteInto(int session);
    void payMonth(int year, int month);

    Database& m_database;
    Size m_size;
    std::uint64_t m_state;
    Clock m_clock;
    QList<qint64> m_sessionIds;
    QList<QList<qint64>> m_classIds;  // per session, in order
    QList<qint64> m_heads;
    qint64 m_tuitionHead = 0;
};

}  // namespace nivora
