#include "features/fees/data/receipt_reader.h"

#include "core/database/archive_query_service.h"
#include "core/database/archived_receipts.h"
#include "core/database/database.h"
#include "core/database/statement.h"
#include "core/database/unread_archive.h"
#include "core/fmt.h"
#include "features/fees/data/fee_store.h"
#include "features/fees/domain/challan_print_exception.h"

#include <QHash>
#include <QList>
#include <QVariantList>

#include <algorithm>
#include <tuple>
#include <type_traits>

namespace nivora {

namespace {

// The row that heads a receipt (its first payment, or the advance it left), with the paying
// student as the source it was read from holds them.
struct HeadRow {
    qint64 id = 0;
    QDate date;
    QString method;
    std::optional<QString> reference;
    // The advance's amount; zero on a payment.
    Money amount;
    qint64 studentId = 0;
    QString fullName;
    QString fatherName;
    QString grNo;
    QString className;
    std::optional<QString> familyName;
};

// One allocation of the receipt with what orders it among the others.
struct LineRow {
    qint64 allocationId = 0;
    qint64 itemId = 0;
    qint64 studentId = 0;
    std::optional<qint64> siblingOrder;
    ReceiptLine line;
};

// What the sources read hold of one receipt.
struct ReceiptParts {
    std::optional<HeadRow> payment;
    std::optional<HeadRow> advance;
    QList<LineRow> lines;

    const HeadRow* head() const { return payment ? &*payment : (advance ? &*advance : nullptr); }
};

// The statements are written once for every source: "{db}" is the schema read. A receipt is
// its number on its date, so in an archive only the rows of the receipt's date are its own;
// `dated` adds that date as the second parameter.
QString onDay(bool dated, const char* column) {
    return dated ? QStringLiteral(" AND %1 = ?").arg(QLatin1String(column)) : QString();
}

// The paying student's fields, joined to a row whose student id is `studentColumn`.
QString payerJoin(const QString& studentColumn) {
    return QStringLiteral(" JOIN {db}.students s ON s.id = ") + studentColumn +
           QStringLiteral(
               " JOIN {db}.classes k ON k.id = s.class_id"
               " LEFT JOIN {db}.families f ON f.id = s.family_id");
}

const QString payerColumns = QStringLiteral(
    "s.id AS student_id, s.full_name, s.father_name, s.gr_no, k.name AS class_name,"
    " k.section AS class_section, f.name AS family_name");

// The payment with the number that was not drawn from an advance, lowest id first.
QString paymentHeadSql(bool dated) {
    return QStringLiteral("SELECT p.id, p.paid_on AS day, p.method, p.reference, 0 AS amount, ") +
           payerColumns +
           QStringLiteral(" FROM {db}.payments p JOIN {db}.challans c ON c.id = p.challan_id") +
           payerJoin(QStringLiteral("c.student_id")) +
           QStringLiteral(" WHERE p.receipt_no = ? AND p.credit_id IS NULL") +
           onDay(dated, "p.paid_on") + QStringLiteral(" ORDER BY p.id LIMIT 1;");
}

QString advanceHeadSql(bool dated) {
    return QStringLiteral("SELECT a.id, a.received_on AS day, a.method, a.reference, a.amount, ") +
           payerColumns + QStringLiteral(" FROM {db}.advance_credits a") +
           payerJoin(QStringLiteral("a.student_id")) + QStringLiteral(" WHERE a.receipt_no = ?") +
           onDay(dated, "a.received_on") + QStringLiteral(" ORDER BY a.id LIMIT 1;");
}

QString linesSql(bool dated) {
    return QStringLiteral(
               "SELECT a.id, i.id AS item_id, i.description, a.amount, c.period_year,"
               " c.period_month, s.id AS student_id, s.full_name, s.sibling_order"
               " FROM {db}.payment_allocations a JOIN {db}.payments p ON p.id = a.payment_id"
               " JOIN {db}.challan_items i ON i.id = a.challan_item_id"
               " JOIN {db}.challans c ON c.id = p.challan_id"
               " JOIN {db}.students s ON s.id = c.student_id"
               " WHERE p.receipt_no = ? AND p.credit_id IS NULL") +
           onDay(dated, "p.paid_on") +
           QStringLiteral(
               " ORDER BY s.sibling_order IS NULL, s.sibling_order, s.id,"
               " c.period_year, c.period_month, i.id, a.id;");
}

HeadRow headRow(const Statement& row) {
    return HeadRow{
        .id = row.integer(QStringLiteral("id")),
        .date = *Fmt::parseIso(row.text(QStringLiteral("day"))),
        .method = row.text(QStringLiteral("method")),
        .reference = row.optionalText(QStringLiteral("reference")),
        .amount = Money(row.integer(QStringLiteral("amount"))),
        .studentId = row.integer(QStringLiteral("student_id")),
        .fullName = row.text(QStringLiteral("full_name")),
        .fatherName = row.text(QStringLiteral("father_name")),
        .grNo = row.text(QStringLiteral("gr_no")),
        .className = row.text(QStringLiteral("class_name")) + QStringLiteral(" - ") +
                     row.text(QStringLiteral("class_section")),
        .familyName = row.optionalText(QStringLiteral("family_name")),
    };
}

LineRow lineRow(const Statement& row) {
    return LineRow{
        .allocationId = row.integer(QStringLiteral("id")),
        .itemId = row.integer(QStringLiteral("item_id")),
        .studentId = row.integer(QStringLiteral("student_id")),
        .siblingOrder = row.optionalInteger(QStringLiteral("sibling_order")),
        .line =
            ReceiptLine{
                .periodYear = static_cast<int>(row.integer(QStringLiteral("period_year"))),
                .periodMonth = static_cast<int>(row.integer(QStringLiteral("period_month"))),
                .description = row.text(QStringLiteral("description")),
                .amount = Money(row.integer(QStringLiteral("amount"))),
                .studentName = row.text(QStringLiteral("full_name")),
            },
    };
}

// Each source gives its own first row; the receipt's is the one written first.
std::optional<HeadRow> firstWritten(const QList<HeadRow>& rows) {
    const auto first = std::min_element(
        rows.cbegin(), rows.cend(), [](const HeadRow& a, const HeadRow& b) { return a.id < b.id; });
    return first == rows.cend() ? std::nullopt : std::optional<HeadRow>(*first);
}

// The receipt's rows in the sources that `read(sql, mapper)` reads the statement from.
template <typename Read>
ReceiptParts partsFrom(const Read& read, bool dated) {
    ReceiptParts parts;
    parts.payment = firstWritten(read(paymentHeadSql(dated), headRow));
    parts.advance = firstWritten(read(advanceHeadSql(dated), headRow));
    parts.lines = read(linesSql(dated), lineRow);
    return parts;
}

// The lines of several sources in the order one statement over them all would give. A student
// takes the sibling order of the first source that has them, so their lines stay together
// even if the family was reordered after archiving.
void orderLines(QList<LineRow>& lines) {
    QHash<qint64, std::optional<qint64>> siblingOrder;
    for (const LineRow& row : lines) {
        if (!siblingOrder.contains(row.studentId)) {
            siblingOrder.insert(row.studentId, row.siblingOrder);
        }
    }
    const auto key = [&siblingOrder](const LineRow& row) {
        const std::optional<qint64> order = siblingOrder.value(row.studentId);
        return std::tuple(!order.has_value(), order.value_or(0), row.studentId, row.line.periodYear,
                          row.line.periodMonth, row.itemId, row.allocationId);
    };
    std::sort(lines.begin(), lines.end(),
              [&key](const LineRow& a, const LineRow& b) { return key(a) < key(b); });
}

QString unreadRefusal(const QString& receiptNo, const UnreadArchive& archive) {
    return QStringLiteral("Receipt ") + receiptNo +
           QStringLiteral(" cannot be printed: part of it may be in the archived session ") +
           archive.name + QStringLiteral(", and ") + archive.problem() +
           QStringLiteral(". Put that file back in the program's folder, from a backup if need "
                          "be, then print the receipt again.");
}

}  // namespace

std::optional<Receipt> ReceiptReader::byNo(const QString& receiptNo) const {
    const auto live = [&](const QString& sql, const auto& mapper) {
        Statement statement = m_database.prepare(
            QString(sql).replace(QStringLiteral("{db}"), ArchiveQueryService::liveSource()));
        statement.bindAll(receiptNo);
        QList<std::decay_t<decltype(mapper(statement))>> rows;
        while (statement.step()) {
            rows.append(mapper(statement));
        }
        return rows;
    };
    ReceiptParts parts = partsFrom(live, false);
    if (parts.head() == nullptr) {
        return std::nullopt;
    }

    const QDate day = parts.head()->date;
    const QList<qint64> archives =
        m_archives ? ArchivedReceipts::archivesThatMayHold(m_database, receiptNo, day)
                   : QList<qint64>();
    if (!archives.isEmpty()) {
        const QVariantList args{receiptNo, day};
        const auto everySource = [&](const QString& sql, const auto& mapper) {
            QList<UnreadArchive> unread;
            auto rows = m_archives->run(
                [&mapper](const Statement& row, const QString&) { return mapper(row); }, sql, args,
                archives, unread);
            if (!unread.isEmpty()) {
                throw ChallanPrintException(unreadRefusal(receiptNo, unread.constFirst()));
            }
            return rows;
        };
        parts = partsFrom(everySource, true);
        orderLines(parts.lines);
    }

    const HeadRow& head = *parts.head();
    Receipt receipt;
    receipt.receiptNo = receiptNo;
    receipt.date = head.date;
    receipt.method = PaymentMethod::fromDb(head.method);
    receipt.reference = head.reference;
    receipt.fullName = head.fullName;
    receipt.fatherName = head.fatherName;
    receipt.grNo = head.grNo;
    receipt.className = head.className;
    if (parts.advance) {
        receipt.advance = parts.advance->amount;
    }

    QList<qint64> students;
    for (const LineRow& row : parts.lines) {
        receipt.lines.append(row.line);
        if (!students.contains(row.studentId)) {
            students.append(row.studentId);
            receipt.studentNames.append(row.line.studentName);
        }
    }
    if (parts.advance && !students.contains(parts.advance->studentId)) {
        students.append(parts.advance->studentId);
        receipt.studentNames.append(parts.advance->fullName);
    }
    if (students.size() >= 2) {
        receipt.familyName = head.familyName;
    }

    const QList<qint64> owing = students.isEmpty() ? QList<qint64>{head.studentId} : students;
    Statement balance =
        m_database.prepare(QStringLiteral("SELECT COALESCE(SUM(balance), 0) t FROM challan_balances"
                                          " WHERE student_id IN (") +
                           placeholders(owing.size()) + QStringLiteral(") AND balance > 0;"));
    bindIds(balance, owing);
    balance.step();
    receipt.balanceAfter = Money(balance.integer(0));
    return receipt;
}

}  // namespace nivora
