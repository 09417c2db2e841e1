#pragma once

#include "core/widgets/themed_label.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace nivora {

// When a record was keyed in, in the caption style: the entry moment (with " *" when it was
// edited later), orange and semi-bold when it was keyed in on another day than the date it is
// recorded for, with a tooltip saying how many days apart and when it was last edited. A
// record from before entry times were kept shows "—".
class EnteredOnText : public ThemedLabel {
    Q_OBJECT

public:
    EnteredOnText(std::optional<QDateTime> enteredAt, std::optional<QDate> recordedFor,
                  std::optional<QDateTime> editedAt = std::nullopt, QWidget* parent = nullptr);

    void set(std::optional<QDateTime> enteredAt, std::optional<QDate> recordedFor,
             std::optional<QDateTime> editedAt = std::nullopt);

    bool isFlagged() const { return m_flagged; }

    // The rule, shared with the data grid's cells.
    // Calendar days from the recorded date to the entry date; 0 without a recorded date.
    static qint64 daysApart(const QDateTime& enteredAt, const std::optional<QDate>& recordedFor);
    static QString textOf(const std::optional<QDateTime>& enteredAt,
                          const std::optional<QDateTime>& editedAt);
    static QString toolTipOf(const std::optional<QDateTime>& enteredAt,
                             const std::optional<QDate>& recordedFor,
                             const std::optional<QDateTime>& editedAt);
    // Orange and semi-bold: keyed in on another day than the one it is recorded for.
    static bool isFlaggedOf(const std::optional<QDateTime>& enteredAt,
                            const std::optional<QDate>& recordedFor);

private:
    bool m_flagged = false;
};

}  // namespace nivora
