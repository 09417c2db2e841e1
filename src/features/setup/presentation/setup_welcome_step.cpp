/*
 * Builds the first step, which never changes: a card listing four things the wizard sets up, each
 * an accent icon beside a bold title and a wrapped grey description, followed by an info bar that
 * cannot be closed and says only the school name must be typed. It reads no state.
 */
#include "features/setup/presentation/setup_welcome_step.h"

#include "core/widgets/icon_mark.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/line_icon.h"
#include "core/widgets/section_card.h"
#include "core/widgets/themed_label.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace nivora {

SetupWelcomeStep::SetupWelcomeStep(QWidget* parent) : SetupStepBody(parent) {
    struct Line {
        LineIcon::Glyph glyph;
        const char* title;
        const char* description;
    };
    // The strings are plain ASCII literals, so they are read with fromLatin1.
    const Line lines[] = {
        {LineIcon::Glyph::students, "Your school",
         "Name, address and principal. These print on every challan."},
        {LineIcon::Glyph::dashboard, "Session and classes",
         "Your academic year, and the classes and sections you run."},
        {LineIcon::Glyph::challans, "Fee structure",
         "What you charge, and how much each class pays."},
        {LineIcon::Glyph::alerts, "Challan rules and alerts",
         "Due dates, late fine, and when to flag defaulters."},
    };

    auto* card = new SectionCard(
        QStringLiteral("What we will set up"),
        QStringLiteral("Every answer can be changed later from Settings. Nothing here is locked "
                       "in."));
    auto* list = new QWidget;
    // Column 0 holds the icons, pinned to the top of their rows, and column 1 holds the texts.
    // Stretching column 1 lets the descriptions take the spare width and wrap.
    auto* grid = new QGridLayout(list);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    int row = 0;
    for (const Line& line : lines) {
        auto* icon =
            new IconMark(LineIcon::make(line.glyph, Qt::black, 20), 20, ThemeColor::accent);
        auto* title = new ThemedLabel(QString::fromLatin1(line.title), TextStyle::bodyStrong);
        auto* description = new ThemedLabel(QString::fromLatin1(line.description), TextStyle::body,
                                            ThemeColor::textSecondary);
        description->setWordWrap(true);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(description);
        grid->addWidget(icon, row, 0, Qt::AlignTop);
        grid->addLayout(texts, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    card->setChild(list);

    auto* hurry = new InfoBar(
        InfoBarSeverity::info, QStringLiteral("In a hurry?"),
        QStringLiteral("Your school name is the only thing you must type. Every other step "
                       "already has a sensible default, so you can press Next through them and "
                       "adjust later."));
    // Without a close button, the hint stays on the step for as long as the step is shown.
    hurry->setClosable(false);
    hurry->setLongLayout(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(card);
    column->addWidget(hurry);
    // The stretch keeps the card and bar at the top when the step is taller than both.
    column->addStretch(1);
}

}  // namespace nivora
