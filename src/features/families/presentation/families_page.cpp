/*
 * Builds the Families page: three header commands, a closable notice, and a body where the list
 * pane sits beside a stacked host that shows either the "No family selected" state or one
 * FamilyDetail. The page follows the family providers and the classes, and reload reads them to
 * fill the list pane and then refresh or replace the detail. The commands hand their writing to
 * dialogs and print helpers. The page itself only selects a newly made family and reports
 * outcomes, guarding each report against the page having gone while a dialog ran.
 */
#include "features/families/presentation/families_page.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/divider_line.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "features/families/data/family_providers.h"
#include "features/families/domain/family_print_job.h"
#include "features/families/presentation/family_detail.h"
#include "features/families/presentation/find_families_dialog.h"
#include "features/families/presentation/family_form_dialog.h"
#include "features/families/presentation/family_list_pane.h"
#include "features/families/presentation/family_print_commands.h"
#include "features/families/presentation/page_command.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

FamiliesPage::FamiliesPage(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Families"), parent),
      m_scope(scope),
      m_notice(new InfoBar(InfoBarSeverity::success, QString())),
      m_list(new FamilyListPane(scope.families())),
      m_detailHost(new QWidget),
      m_detailStack(new QStackedLayout(m_detailHost)),
      m_noSelection(new EmptyState(
          GlyphPainter::icon(GlyphPainter::Glyph::people), QStringLiteral("No family selected"),
          QStringLiteral("Pick a family to see its children and what the household owes."))) {
    addToHeader(pageCommand(QStringLiteral("New family"), "newFamily", this,
                            &FamiliesPage::newFamily, true));
    addToHeader(pageCommand(QStringLiteral("Find families"), "findFamilies", this,
                            &FamiliesPage::find));
    addToHeader(pageCommand(QStringLiteral("Print family challans"), "printFamilyChallans", this,
                            &FamiliesPage::printAll));

    // The list pane's own find request runs the same command as the header button.
    connect(m_list, &FamilyListPane::findRequested, this, &FamiliesPage::find);

    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setClosable(true);
    m_notice->setLongLayout(true);
    // Starts hidden; only notify shows it, and each command hides it again so an old outcome is
    // not left beside a new one.
    m_notice->hide();
    column()->addWidget(m_notice);
    column()->addSpacing(12);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_list);
    body->addSpacing(20);
    body->addWidget(new DividerLine(Qt::Vertical));
    // The first page of the stack, shown whenever no family is selected.
    m_noSelection->setObjectName(QStringLiteral("noFamilySelected"));
    m_detailStack->addWidget(m_noSelection);
    // Stretch 1 gives the detail all the width the list pane and divider leave.
    body->addWidget(m_detailHost, 1);
    column()->addLayout(body, 1);

    FamilyProviders& families = scope.families();
    follow(families.familyListProvider);
    follow(families.siblingReviewsProvider);
    follow(families.selectedFamilyIdProvider);
    follow(families.familyDuesProvider);
    follow(families.siblingReviewProvider);
    // The detail reads the classes as well, so a change to them must reach reload too.
    follow(scope.core().classesByIdProvider);
}

// Reads everything again and pushes it to both panes; a failing read shows a sentence but never
// throws out of here.
void FamiliesPage::reload() {
    FamilyProviders& families = m_scope.families();
    std::optional<QString> error;
    try {
        m_rows = families.familyListProvider.read();
    } catch (const std::exception& failure) {
        // On failure m_rows keeps the rows from the last good read, and the sentence goes to the
        // list pane as its error.
        error = sentenceOf(failure);
    }
    QSet<qint64> reviewIds;
    try {
        for (const Family& family : families.siblingReviewsProvider.read().families) {
            // A family without an id is entered as 0.
            reviewIds.insert(family.id.value_or(0));
        }
    } catch (const std::exception&) {
        // Reviews that cannot be read mark no family.
    }
    const std::optional<qint64> selected = families.selectedFamilyIdProvider.read();
    m_list->showList(m_rows, reviewIds, selected, error);
    showDetail(selected);
}

// The same family id reloads the existing detail in place. A different id replaces it with a new
// one, and none shows the empty state; for example, going from 5 to 5 reloads, 5 to 7 rebuilds, 5
// to nothing clears.
void FamiliesPage::showDetail(std::optional<qint64> familyId) {
    if (m_detail && familyId && m_detail->familyId() == *familyId) {
        m_detail->reload();
        return;
    }
    if (m_detail) {
        // Its own action may still be on the stack (a delete): gone once that has returned.
        m_detailStack->removeWidget(m_detail);
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (!familyId) {
        m_detailStack->setCurrentWidget(m_noSelection);
        return;
    }
    // The detail reports its failed writes through this callback, so they appear in the page's
    // notice.
    m_detail = new FamilyDetail(m_scope, *familyId,
                                [this](InfoBarSeverity severity, const QString& title,
                                       const QString& text) { notify(severity, title, text); });
    m_detailStack->addWidget(m_detail);
    m_detailStack->setCurrentWidget(m_detail);
}

void FamiliesPage::notify(InfoBarSeverity severity, const QString& title, const QString& text) {
    m_notice->show(severity, title, text);
}

void FamiliesPage::newFamily() {
    m_notice->hide();
    // Selecting the new id makes the list and detail move to the family just made; a cancelled
    // form selects nothing.
    if (const std::optional<qint64> id = showFamilyForm(this, m_scope.families())) {
        m_scope.families().selectedFamilyIdProvider.set(*id);
    }
}

void FamiliesPage::find() {
    m_notice->hide();
    // The QPointer tells whether the page still exists once the modal dialog returns; the notice
    // is written only then.
    QPointer<FamiliesPage> shown = this;
    const std::optional<int> linked = showFindFamiliesDialog(this, m_scope.families());
    // No notice when the dialog was cancelled or linked nothing.
    if (linked && *linked != 0 && shown) {
        notify(InfoBarSeverity::success, FindFamiliesModel::families(*linked) +
                                             QStringLiteral(" linked"),
               QStringLiteral("Set each family's order of children, then give sibling discounts "
                              "from the student's Discounts tab."));
    }
}

// Prints every family's challans. A month with nobody billed comes back through the callback, and
// a thrown failure is caught here; both become warnings on the page, if it still exists.
void FamiliesPage::printAll() {
    m_notice->hide();
    QPointer<FamiliesPage> shown = this;
    try {
        printFamilyChallans(
            this, m_scope.families(), m_scope.core().clock(), [this, shown](const QDate& month) {
                if (shown) {
                    notify(InfoBarSeverity::warning, FamilyPrintJob::nothingToPrint(),
                           FamilyPrintJob::nobodyBilled(month));
                }
            });
    } catch (const std::exception& error) {
        if (shown) {
            notify(InfoBarSeverity::warning, QStringLiteral("Could not print"), sentenceOf(error));
        }
    }
}

}  // namespace nivora
