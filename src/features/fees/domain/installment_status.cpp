/*
 * Gives each instalment status the text of its pill.
 */
#include "features/fees/domain/installment_status.h"

namespace nivora {

namespace {

constexpr std::array<const char*, 5> labels = {"Paid", "Part paid", "Due", "Overdue", "Upcoming"};

}  // namespace

QString InstallmentStatus::label() const {
    // The labels follow the order of Value, so each value indexes its own text.
    return QString::fromUtf8(labels.at(m_value));
}

}  // namespace nivora
