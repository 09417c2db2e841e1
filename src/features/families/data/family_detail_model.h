#pragma once

#include "core/money.h"
#include "features/families/domain/child_dues.h"
#include "features/families/domain/family.h"
#include "features/families/domain/family_dues.h"
#include "features/families/domain/sibling_review.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QString>

#include <optional>

namespace nivora {

class FamilyProviders;

// What the family detail shows and does, without widgets: the household's dues per child as
// of the moment they were read, the sibling discount each active child holds, whether the
// discounts need review, and the pane's writes (reorder, take out, delete), each followed by
// the refresh of the family providers.
class FamilyDetailModel {
public:
    enum class State { ready, failed, gone };

    // One line of the children table.
    struct ChildRow {
        ChildDues dues;
        // The sibling order, or "—".
        QString place{};
        // Class, "GR " and the number, and the status of a child who is not active.
        QString caption{};
        // What an active child holds ("10%", "Rs. 500/-", "None"), else "—".
        QString sibling{};
        // Where the row stands in the table, from 0.
        int index = 0;
        bool isFirst = false;
        bool isLast = false;
    };

    // One of the four figures over the table.
    struct Tile {
        QString label{};
        Money amount{};
    };

    FamilyDetailModel(FamilyProviders& families, qint64 familyId);

    qint64 familyId() const { return m_familyId; }

    // Reads the dues, the review and the classes as the providers hold them now.
    void load();
    State state() const { return m_state; }
    // "Could not load the family: " and the failure's sentence.
    const QString& failure() const { return m_failure; }

    // Only while ready.
    const Family& family() const { return m_dues->family; }
    const FamilyDues& dues() const { return *m_dues; }
    // The guardian's name, CNIC and phone that are set, joined by "  ·  "; empty when none is.
    QString contactLine() const;
    bool needsReview() const { return m_review && m_review->needsReview; }
    QList<Tile> tiles() const;
    // The "Billed ahead" column is shown: some child owes on a month after the as-of month.
    bool showsAhead() const;
    const QList<ChildRow>& rows() const { return m_rows; }
    // Every child, on the roll or not, in table order.
    QList<Student> children() const;

    // Moves the child at `from` to `to` and numbers every child 1, 2, 3, ... in the new
    // order. Throws FamilyWriteException with the store's sentence or the failure's own.
    void move(int from, int to);
    // Takes the child out of the family; the others are numbered again.
    void unlink(const Student& child);
    // Deletes the family, clears the page's selection and refreshes.
    void remove();

    QString unlinkTitle(const Student& child) const;
    static QString unlinkText();
    QString deleteTitle() const;
    // What deleting leaves behind, naming the active children who keep a running sibling
    // discount: those are listed for review until it is ended or they join a family.
    QString deleteText() const;

    // The warnings of failed writes.
    static QString notReordered() { return QStringLiteral("Not reordered"); }
    static QString notTakenOut() { return QStringLiteral("Not taken out"); }
    static QString notDeleted() { return QStringLiteral("Not deleted"); }

private:
    FamilyProviders& m_families;
    qint64 m_familyId;
    State m_state = State::failed;
    QString m_failure;
    std::optional<FamilyDues> m_dues;
    std::optional<SiblingReview> m_review;
    QList<ChildRow> m_rows;
};

}  // namespace nivora
