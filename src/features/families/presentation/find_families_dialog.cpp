#include "features/families/presentation/find_families_dialog.h"

#include "core/utils/app_exception.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/themed_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

// One proposed household: its check box beside the heading, the reason and a line per
// student. A click anywhere on the card ticks or unticks it.
class CandidateCard : public CardFrame {
public:
    explicit CandidateCard(const FindFamiliesModel::Card& card) : m_box(new QCheckBox) {
        m_box->setAccessibleName(card.heading);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        row->addWidget(m_box, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new ThemedLabel(card.heading, TextStyle::bodyStrong));
        texts->addWidget(
            new ThemedLabel(card.reason, TextStyle::caption, ThemeColor::textSecondary));
        for (const QString& student : card.students) {
            texts->addWidget(new ThemedLabel(student));
        }
        row->addLayout(texts, 1);
    }

    QCheckBox* box() const { return m_box; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_box->isEnabled() &&
            rect().contains(event->position().toPoint())) {
            m_box->toggle();
        }
    }

private:
    QCheckBox* m_box;
};

// The dialog's body: as tall as it is made whatever its wrapping hint would ask, so the list
// under the hint gets the rest and the dialog does not jump as cards come and go.
class FixedBody : public QWidget {
public:
    explicit FixedBody(int height) { setFixedHeight(height); }

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), height()}; }
};

}  // namespace

FindFamiliesDialog::FindFamiliesDialog(FamilyProviders& families, QWidget* parent)
    : ContentDialog(parent), m_model(families) {
    setTitle(QStringLiteral("Find families"));
    setMaximumDialogWidth(640);
    setCloseButton(QStringLiteral("Cancel"));

    auto* body = new FixedBody(bodyHeight);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    try {
        m_model.load();
    } catch (const std::exception& error) {
        showError(QStringLiteral("Could not find families"), AppException::sentenceOf(error));
    }
    m_empty = new ThemedLabel(FindFamiliesModel::nothingFound(), TextStyle::body,
                              ThemeColor::textSecondary);
    m_empty->setObjectName(QStringLiteral("nothingFound"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);

    auto* hint = new ThemedLabel(FindFamiliesModel::hint(), TextStyle::caption,
                                 ThemeColor::textSecondary);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    auto* list = new QWidget;
    m_cards = new QVBoxLayout(list);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("households"));
    scroll->setWidget(list);
    // The cards stand on the dialog's own surface.
    list->setAutoFillBackground(false);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    setBody(body);

    const bool anything = m_model.isLoaded() && !m_model.positions().isEmpty();
    m_empty->setVisible(m_model.isLoaded() && !anything);
    hint->setVisible(anything);
    scroll->setVisible(anything);
    setPrimaryButton(m_model.linkLabel());
    connect(this, &ContentDialog::primaryClicked, this, &FindFamiliesDialog::link);
    showCards();
}

void FindFamiliesDialog::showCards() {
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_boxes.clear();
    for (const int position : m_model.positions()) {
        auto* card = new CandidateCard(m_model.card(position));
        card->setObjectName(QStringLiteral("household"));
        QCheckBox* box = card->box();
        box->setChecked(m_model.isTicked(position));
        connect(box, &QCheckBox::toggled, this, [this, position](bool ticked) {
            m_model.setTicked(position, ticked);
            refreshButton();
        });
        m_cards->addWidget(card);
        m_boxes.append(box);
    }
    m_cards->addStretch(1);
    refreshButton();
}

void FindFamiliesDialog::refreshButton() {
    primaryButton()->setText(m_model.linkLabel());
    setPrimaryEnabled(m_model.canLink());
}

void FindFamiliesDialog::link() {
    if (isBusy() || !m_model.canLink()) {
        return;
    }
    for (QCheckBox* box : std::as_const(m_boxes)) {
        box->setEnabled(false);
    }
    const bool linked = attempt(QStringLiteral("Not linked"), [this] { m_model.link(); });
    if (linked) {
        accept();
        return;
    }
    if (m_model.lastWritten() > 0) {
        // Say that some went through: they have left the list, and the page shows them.
        showError(FindFamiliesModel::families(m_model.lastWritten()) +
                      QStringLiteral(" linked, the rest not"),
                  errorBar()->text());
    }
    // The households written leave the list; the rest keep their ticks for another try.
    showCards();
}

std::optional<int> showFindFamiliesDialog(QWidget* parent, FamilyProviders& families) {
    FindFamiliesDialog dialog(families, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Households written before a failure stay written, whatever closes the dialog after.
    if (accepted || dialog.model().linked() > 0) {
        return dialog.model().linked();
    }
    return std::nullopt;
}

}  // namespace nivora
