#pragma once

#include "core/academics/school_class.h"
#include "core/academics/session.h"
#include "core/money.h"
#include "features/fees/domain/challan_draft.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;
class FeeProviders;
class StudentProviders;

// What the generate challans dialog holds and does, without widgets: the month's billing run
// in two steps. First the session, the month and year, and the classes to bill; then the
// drafts of every student of those classes, with who is skipped and why, and the commit that
// stores the billable ones in one write. It settles no amount itself: the drafts come from
// ChallanRepository::preview and the storing from ChallanRepository::commit.
//
// The ticked classes always belong to the chosen session: choosing another session unticks
// the classes that are not its own, so no challan is written under a session its class does
// not belong to.
class GenerateDialogModel {
public:
    enum class Step { choose, check };

    // The years the Year box accepts: a billing month needs a date that can be stored, and a
    // year typed short ("25") must not bill the year 25.
    static constexpr int firstYear = 2000;
    static constexpr int lastYear = 2099;

    // Reads the sessions that are not archived and the classes (none of either when they
    // cannot be read), chooses the session that started last, and opens on the current month
    // with no class ticked.
    GenerateDialogModel(CoreProviders& core, StudentProviders& students, FeeProviders& fees);

    Step step() const { return m_step; }
    // "Generate fee challans", then "Check before generating".
    QString title() const;
    // "Preview", then the commit label.
    QString primaryLabel() const;
    // Step one: a session and at least one class. Step two: at least one challan to write.
    bool canAdvance() const;
    // The sentence of the last failure, empty when there is none. It stays until the next
    // preview or commit starts; going back keeps it.
    const QString& error() const { return m_error; }

    // The latest start first, archived sessions left out.
    const QList<Session>& sessions() const { return m_sessions; }
    const std::optional<Session>& session() const { return m_session; }
    // Unticks the classes that are not the new session's. An id that is not listed changes
    // nothing.
    void setSession(qint64 sessionId);
    int year() const { return m_year; }
    // A year outside firstYear to lastYear changes nothing.
    void setYear(int year);
    // 1 to 12.
    int month() const { return m_month; }
    void setMonth(int month);

    // The classes of the chosen session in the school's order (every class while no session
    // is chosen).
    QList<SchoolClass> shownClasses() const;
    const QSet<qint64>& classIds() const { return m_classIds; }
    bool isTicked(qint64 classId) const { return m_classIds.contains(classId); }
    // Only a class shown is ticked: one of another session (an archived one, say) changes
    // nothing.
    void setTicked(qint64 classId, bool ticked);
    // "Select all" and "Clear": every class shown.
    void tickShown();
    void untickShown();

    // Builds the drafts of every student, of any status, whose class is ticked, for the
    // chosen month, and moves to the second step. A failure keeps the first step and its
    // sentence in error(); false then.
    bool buildPreview();
    // Back to the first step, every choice and the drafts kept.
    void back();
    // Stores the billable drafts in one write and refreshes the fee providers; the number
    // written. A failure of any kind keeps the second step, its drafts and the sentence in
    // error(), with nothing stored; nothing is returned then.
    std::optional<int> commit();

    // One per student of the ticked classes, by roll number then name, skipped ones included.
    const QList<ChallanDraft>& drafts() const { return m_drafts; }
    // The drafts without a skip reason.
    int willGenerate() const;
    // "Generate 1 challan", "Generate 12 challans", "Generate 0 challans".
    QString commitLabel() const;
    // Over the billable drafts: gross less concession, and the arrears.
    Money billedThisMonth() const;
    Money arrearsCarried() const;
    // "March 2025".
    QString monthCaption() const;
    // "2 students skipped", nothing when every draft is billable.
    std::optional<QString> skippedTitle() const;
    // The distinct skip reasons in the order first met, joined by " · ".
    QString skippedReasons() const;
    // Billable drafts of months whose challan was cancelled before: "1 challan of this month
    // was cancelled before", "2 challans of this month were cancelled before"; nothing when
    // there are none.
    std::optional<QString> cancelledTitle() const;
    // That generating bills them again, then each such student with the mark of the
    // cancellation, joined by " · ".
    QString cancelledText() const;

private:
    CoreProviders& m_core;
    StudentProviders& m_students;
    FeeProviders& m_fees;

    Step m_step = Step::choose;
    QList<Session> m_sessions;
    QList<SchoolClass> m_classes;
    std::optional<Session> m_session;
    int m_year;
    int m_month;
    QSet<qint64> m_classIds;
    QList<ChallanDraft> m_drafts;
    QString m_error;
};

}  // namespace nivora
