/*
 * Shows when a record was keyed in, worked out from three optional values: an entry moment, a
 * recorded-for date and an edit moment. set computes the flag first and then fills the text,
 * tooltip, colour and weight from it. The static helpers hold the rule, and textOf, toolTipOf and
 * isFlaggedOf all get the day gap from daysApart, so any caller of them matches this label.
 */
#include "core/widgets/entered_on_text.h"

#include "core/fmt.h"

#include <QStringList>

namespace nivora {

EnteredOnText::EnteredOnText(std::optional<QDateTime> enteredAt, std::optional<QDate> recordedFor,
                             std::optional<QDateTime> editedAt, QWidget* parent)
    : ThemedLabel({}, TextStyle::caption, ThemeColor::text, parent) {
    set(std::move(enteredAt), recordedFor, std::move(editedAt));
}

void EnteredOnText::set(std::optional<QDateTime> enteredAt, std::optional<QDate> recordedFor,
                        std::optional<QDateTime> editedAt) {
    // Stored first because the colour and weight below both read it.
    m_flagged = isFlaggedOf(enteredAt, recordedFor);
    setText(textOf(enteredAt, editedAt));
    setToolTip(toolTipOf(enteredAt, recordedFor, editedAt));
    setColor(m_flagged ? ThemeColor::orange : ThemeColor::text);
    setWeight(m_flagged ? QFont::DemiBold : QFont::Normal);
}

qint64 EnteredOnText::daysApart(const QDateTime& enteredAt,
                                const std::optional<QDate>& recordedFor) {
    if (!recordedFor || !recordedFor->isValid()) {
        return 0;
    }
    // The entry moment is turned to local time before taking its date, so the gap counts local
    // calendar days. For example, recorded for 3 March and entered 5 March local gives 2; entered
    // 1 March gives -2. A positive value means the entry came after.
    return recordedFor->daysTo(enteredAt.toLocalTime().date());
}

QString EnteredOnText::textOf(const std::optional<QDateTime>& enteredAt,
                              const std::optional<QDateTime>& editedAt) {
    if (!enteredAt) {
        return QStringLiteral("—");
    }
    QString text = Fmt::dateTime(enteredAt->toLocalTime());
    if (editedAt) {
        text += QStringLiteral(" *");
    }
    return text;
}

QString EnteredOnText::toolTipOf(const std::optional<QDateTime>& enteredAt,
                                 const std::optional<QDate>& recordedFor,
                                 const std::optional<QDateTime>& editedAt) {
    if (!enteredAt) {
        return QStringLiteral("Recorded before the app kept entry times");
    }
    QStringList lines;
    const qint64 days = daysApart(*enteredAt, recordedFor);
    if (days != 0) {
        // A gap of -3 becomes count 3 and reads "Entered 3 days before the date it is recorded
        // for"; a gap of 1 uses the singular "day".
        const qint64 count = days > 0 ? days : -days;
        lines << QStringLiteral("Entered %1 %2 %3 the date it is recorded for")
                     .arg(count)
                     .arg(count == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                     .arg(days > 0 ? QStringLiteral("after") : QStringLiteral("before"));
    }
    if (editedAt) {
        lines << QStringLiteral("Last edited ") + Fmt::dateTime(editedAt->toLocalTime());
    }
    // With no gap and no edit the list is empty and the tooltip becomes an empty string.
    return lines.join(u'\n');
}

bool EnteredOnText::isFlaggedOf(const std::optional<QDateTime>& enteredAt,
                                const std::optional<QDate>& recordedFor) {
    // A record with no entry time is never flagged, even when it has a recorded date.
    return enteredAt && daysApart(*enteredAt, recordedFor) != 0;
}

}  // namespace nivora
