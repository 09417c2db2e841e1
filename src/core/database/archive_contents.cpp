#include "core/database/archive_contents.h"

#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/transaction.h"
#include "core/fmt.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace nivora {

namespace {

// One source of a union: a statement over one table, read only when the file has that table
// with every column the statement names. "{s}" is the archive's schema, one of the names the
// callers give; every part names its columns alike, since a union takes the first part's names
// and the first part may be missing.
struct Part {
    const char* table;
    std::array<const char*, 4> columns;
    const char* select;
};

// Every date a report picks an archive's rows by: a challan's issue and due dates and the first
// day of its month, the day of each payment, advance, refund and counter discount.
constexpr Part kDays[] = {
    {"challans", {"issue_date"}, "SELECT issue_date AS day FROM {s}.challans"},
    {"challans", {"due_date"}, "SELECT due_date AS day FROM {s}.challans"},
    {"challans",
     {"period_year", "period_month"},
     "SELECT period_year || '-' || substr('0' || period_month, -2) || '-01' AS day FROM "
     "{s}.challans"},
    {"payments", {"paid_on"}, "SELECT paid_on AS day FROM {s}.payments"},
    {"advance_credits", {"received_on"}, "SELECT received_on AS day FROM {s}.advance_credits"},
    {"advance_refunds", {"refunded_on"}, "SELECT refunded_on AS day FROM {s}.advance_refunds"},
    {"payment_waivers", {"given_on"}, "SELECT given_on AS day FROM {s}.payment_waivers"},
};

// Every row that carries a receipt number, with the date it bears.
constexpr Part kReceipts[] = {
    {"payments",
     {"receipt_no", "paid_on"},
     "SELECT receipt_no, paid_on AS day FROM {s}.payments WHERE receipt_no IS NOT NULL"},
    {"advance_credits",
     {"receipt_no", "received_on"},
     "SELECT receipt_no, received_on AS day FROM {s}.advance_credits WHERE receipt_no IS NOT NULL"},
    {"payment_waivers",
     {"receipt_no", "given_on"},
     "SELECT receipt_no, given_on AS day FROM {s}.payment_waivers WHERE receipt_no IS NOT NULL"},
};

constexpr Part kChallanNumbers[] = {
    {"challans",
     {"challan_no", "period_year", "period_month"},
     "SELECT challan_no, period_year, period_month FROM {s}.challans"},
};

// Every challan with its student and month.
constexpr Part kChallans[] = {
    {"challans",
     {"challan_no", "student_id", "period_year", "period_month"},
     "SELECT challan_no, student_id, period_year, period_month FROM {s}.challans"},
};

constexpr Part kSessions[] = {
    {"challans", {"session_id"}, "SELECT session_id FROM {s}.challans"},
};

// Text that is no stored date is passed over.
const QString storedDay =
    QStringLiteral(" WHERE day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'");

class Reader {
public:
    Reader(const Database& database, QLatin1String schema)
        : m_database(database), m_schema(schema) {}

    // The parts the file has, joined by "UNION ALL"; empty when it has none of them.
    template <std::size_t count>
    QString unionOf(const Part (&parts)[count]) const {
        QStringList present;
        for (const Part& part : parts) {
            if (has(part)) {
                present.append(
                    QString::fromUtf8(part.select).replace(QStringLiteral("{s}"), m_schema));
            }
        }
        return present.join(QStringLiteral(" UNION ALL "));
    }

    Statement prepare(const QString& sql) const { return m_database.prepare(sql); }

private:
    bool has(const Part& part) const {
        const QStringList& columns = columnsOf(QString::fromUtf8(part.table));
        for (const char* column : part.columns) {
            if (column != nullptr && !columns.contains(QString::fromUtf8(column))) {
                return false;
            }
        }
        return true;
    }

    // Read once a table; none when the file has no such table.
    const QStringList& columnsOf(const QString& table) const {
        if (!m_columns.contains(table)) {
            QStringList columns;
            Statement info =
                m_database.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, ?);"));
            info.bindAll(table, QString(m_schema));
            while (info.step()) {
                columns.append(info.text(0));
            }
            m_columns.insert(table, columns);
        }
        return m_columns[table];
    }

    const Database& m_database;
    QLatin1String m_schema;
    mutable QHash<QString, QStringList> m_columns;
};

std::optional<DateRange> datesIn(const Reader& reader) {
    const QString days = reader.unionOf(kDays);
    if (days.isEmpty()) {
        return std::nullopt;
    }
    Statement range = reader.prepare(QStringLiteral("SELECT MIN(day), MAX(day) FROM (") + days +
                                     QStringLiteral(")") + storedDay + QStringLiteral(";"));
    if (!range.step() || range.isNull(0)) {
        return std::nullopt;
    }
    const QDate first = QDate::fromString(range.text(0), Qt::ISODate);
    const QDate last = QDate::fromString(range.text(1), Qt::ISODate);
    if (!first.isValid() || !last.isValid()) {
        return std::nullopt;
    }
    return DateRange{first, last};
}

std::optional<qint64> sessionIn(const Reader& reader) {
    const QString sessions = reader.unionOf(kSessions);
    if (sessions.isEmpty()) {
        return std::nullopt;
    }
    Statement session = reader.prepare(QStringLiteral("SELECT MIN(session_id) FROM (") + sessions +
                                       QStringLiteral(");"));
    if (!session.step() || session.isNull(0)) {
        return std::nullopt;
    }
    return session.integer(0);
}

// The distinct numbers of each month, counted as numbering counts the live ones: a receipt in
// each month a row carrying it is dated in, a challan in its billing month.
QList<ArchivedNumbers::Month> numbersIn(const Reader& reader) {
    QList<ArchivedNumbers::Month> months;
    const auto count = [&](ArchivedNumbers::Kind kind, const QString& sql) {
        Statement rows = reader.prepare(sql);
        while (rows.step()) {
            months.append(ArchivedNumbers::Month{.kind = kind,
                                                 .year = static_cast<int>(rows.integer(0)),
                                                 .month = static_cast<int>(rows.integer(1)),
                                                 .numbers = rows.integer(2)});
        }
    };
    if (const QString receipts = reader.unionOf(kReceipts); !receipts.isEmpty()) {
        count(ArchivedNumbers::Kind::receipt,
              QStringLiteral("SELECT CAST(substr(day, 1, 4) AS INTEGER),"
                             " CAST(substr(day, 6, 2) AS INTEGER), COUNT(DISTINCT receipt_no)"
                             " FROM (") +
                  receipts + QStringLiteral(")") + storedDay +
                  QStringLiteral(" GROUP BY 1, 2 ORDER BY 1, 2;"));
    }
    if (const QString challans = reader.unionOf(kChallanNumbers); !challans.isEmpty()) {
        count(ArchivedNumbers::Kind::challan,
              QStringLiteral("SELECT period_year, period_month, COUNT(DISTINCT challan_no)"
                             " FROM (") +
                  challans + QStringLiteral(") GROUP BY 1, 2 ORDER BY 1, 2;"));
    }
    return months;
}

QList<ArchivedReceipts::Receipt> receiptsIn(const Reader& reader) {
    QList<ArchivedReceipts::Receipt> receipts;
    const QString rows = reader.unionOf(kReceipts);
    if (rows.isEmpty()) {
        return receipts;
    }
    // Every number counts as taken, also one whose date is damaged.
    Statement read =
        reader.prepare(QStringLiteral("SELECT DISTINCT receipt_no, day FROM (") + rows +
                       QStringLiteral(") WHERE day IS NOT NULL ORDER BY day, 1;"));
    while (read.step()) {
        receipts.append(ArchivedReceipts::Receipt{read.text(0), read.text(1)});
    }
    return receipts;
}

QList<ArchivedChallans::Challan> challansIn(const Reader& reader) {
    QList<ArchivedChallans::Challan> challans;
    const QString rows = reader.unionOf(kChallans);
    if (rows.isEmpty()) {
        return challans;
    }
    Statement read = reader.prepare(QStringLiteral("SELECT * FROM (") + rows +
                                    QStringLiteral(") ORDER BY period_year, period_month, 1;"));
    while (read.step()) {
        challans.append(ArchivedChallans::Challan{
            .number = read.text(0),
            .studentId = read.integer(1),
            .year = static_cast<int>(read.integer(2)),
            .month = static_cast<int>(read.integer(3)),
        });
    }
    return challans;
}

}  // namespace

ArchiveContents ArchiveContents::readFrom(const Database& database, QLatin1String schema) {
    const Reader reader(database, schema);
    return ArchiveContents{
        .dates = datesIn(reader),
        .sessionId = sessionIn(reader),
        .numbers = numbersIn(reader),
        .receipts = receiptsIn(reader),
        .challans = challansIn(reader),
    };
}

void ArchiveContents::record(Database& live, qint64 archiveId) const {
    const std::optional<QString> first =
        dates ? std::optional(Fmt::iso(dates->from)) : std::nullopt;
    const std::optional<QString> last = dates ? std::optional(Fmt::iso(dates->to)) : std::nullopt;
    // A savepoint inside the archive's own write, a write of its own at start-up.
    Transaction transaction(live);
    // Only ever wider: the record keeps at least the session's own dates. The session the
    // file's challans name outranks one told from the recorded name.
    live.execute(QStringLiteral("UPDATE archived_sessions"
                                " SET start_date = MIN(start_date, COALESCE(?, start_date)),"
                                " end_date = MAX(end_date, COALESCE(?, end_date)),"
                                " session_id = COALESCE(?, session_id), contents_read = 1,"
                                " challans_read = 1 WHERE id = ?;"),
                 first, last, sessionId, archiveId);
    ArchivedNumbers::record(live, archiveId, numbers);
    ArchivedReceipts::record(live, archiveId, receipts);
    ArchivedChallans::record(live, archiveId, challans);
    transaction.commit();
}

}  // namespace nivora
