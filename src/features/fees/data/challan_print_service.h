#pragma once

#include "core/printing/pdf_block.h"
#include "core/printing/pdf_document.h"
#include "core/printing/pdf_table.h"
#include "core/printing/print_page_size.h"
#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"
#include "features/fees/domain/challan.h"
#include "features/fees/domain/challan_fee_trails.h"
#include "features/fees/domain/challan_item.h"
#include "features/fees/domain/challan_row.h"
#include "features/fees/domain/installment_plan.h"
#include "features/fees/domain/payment.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class ChallanRepository;
class InstallmentPlanRepository;

// The printed challan. It keeps what it was built with for its whole life and reads the
// database only through the two repositories, afresh for every document; a settings save
// builds a new one, which reads the profile and the logo again.
class ChallanPrintService {
public:
    // `plans` may be null, and then no instalment plan is printed; `logo` is nothing when the
    // school has no logo file.
    ChallanPrintService(std::shared_ptr<const ChallanRepository> challans, AppSettings settings,
                        std::shared_ptr<const InstallmentPlanRepository> plans,
                        SchoolProfile profile, std::optional<QByteArray> logo)
        : m_challans(std::move(challans)),
          m_settings(std::move(settings)),
          m_plans(std::move(plans)),
          m_profile(std::move(profile)),
          m_logo(std::move(logo)) {}

    const std::shared_ptr<const ChallanRepository>& challans() const { return m_challans; }
    const AppSettings& settings() const { return m_settings; }
    const std::shared_ptr<const InstallmentPlanRepository>& plans() const { return m_plans; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

    // The PDF of the challan on paper of that size, one copy per page section as the settings
    // ask; A5 gives the compact form. Throws ChallanPrintException when the challan no longer
    // exists; database errors pass on.
    QByteArray build(qint64 challanId, PrintPageSize size) const;
    // The same document before it is written.
    PdfDocument document(qint64 challanId, PrintPageSize size) const;

    // The captions of the copies `challan_copies` asks for (1 to 4): none for one copy, else
    // the first that many of "Parent Copy", "School Copy", "Bank Copy", "Office Copy".
    static QStringList copyLabels(int copies);
    // The student's challans of the printed challan's session up to its billed month, earliest
    // first; the printed challan is among them.
    static QList<Challan> sessionHistory(const Challan& printed, const QList<Challan>& all);
    // "Jan 25"; a month of 2005 reads "Jan 5".
    static QString shortMonth(const QDate& month);
    static QString shortMonth(int year, int month);
    // "" for none, "Jan, Feb 25" within one year, "Dec 24, Jan 25" across years.
    static QString paidInLabel(const QList<QDate>& months);
    // "1st", "2nd", "3rd", "4th", "11th", "21st".
    static QString ordinal(int number);
    // The closing note: the school's own when set, else the built-in one with the due day and,
    // when a late fee is charged, its amount.
    QString note() const;

private:
    // What the compact form (A5) prints smaller, in points.
    struct Sizes {
        bool compact;
        qreal marginX, marginY, gap, boxSize, nameSize, lineSize, ruleSpace;
        qreal gridText, gridPadX, gridPadY;
        qreal chargesText, chargesMinRow, chargesPadX, chargesPadY;
        QList<qreal> statusWeights, plainWeights;
        qreal totalsText, totalsUnder, divider, wordsSpace, wordsSize, columnSpace;
        qreal historyText, historyRow, historyPadX, historyPadY;
        qreal listText, listMinRow, listPadX, listPadY;
        qreal signatureSpace, signatureWidth, signatureGap, signatureSize;
        int lastPayments;

        static const Sizes& of(bool compact);
    };
    struct Inputs {
        ChallanRow row;
        QList<ChallanItem> items;
        QList<Challan> all;
        QList<Payment> payments;
        std::optional<InstallmentPlan> plan;
        Money outstanding;
        QList<Challan> history;
        ChallanFeeTrails trails;
        QList<Payment> lastPayments;
    };

    Inputs _gather(const ChallanRow& row, bool compact) const;
    PdfDocument _buildFor(const ChallanRow& row, PrintPageSize size) const;

    PdfBlockPtr _header(const QString& caption, const PdfBlockPtr& logo, const Sizes& sizes) const;
    static PdfBlockPtr _infoGrid(const ChallanRow& row, const Sizes& sizes);
    PdfBlockPtr _itemsTable(const QList<ChallanItem>& items, const Sizes& sizes) const;
    static PdfBlockPtr _totals(const Challan& challan, Money outstanding, const Sizes& sizes);
    static PdfBlockPtr _historyTable(const QList<Challan>& history, const ChallanFeeTrails& trails,
                                     qint64 printedId, const Sizes& sizes);
    static PdfBlockPtr _paymentsTable(const QList<Payment>& payments, const Sizes& sizes);
    PdfBlockPtr _planTable(const InstallmentPlan& plan, const Challan& challan,
                           const Sizes& sizes) const;
    static PdfBlockPtr _signatureLines(const Sizes& sizes);
    PdfBlockPtr _note() const;
    // A table whose columns share the width it is laid out in by weight, as fixed widths
    // rounded down to a thousandth of a point so they never add up to more than that width.
    static PdfBlockPtr _sharingTheRow(QList<qreal> weights,
                                      std::function<PdfTable(const QList<PdfWidth>&)> table);

    std::shared_ptr<const ChallanRepository> m_challans;
    AppSettings m_settings;
    std::shared_ptr<const InstallmentPlanRepository> m_plans;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
