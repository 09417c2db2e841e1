#pragma once

#include "core/academics/school_class.h"
#include "features/families/domain/family.h"
#include "features/families/domain/sibling_match.h"
#include "features/students/domain/student.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace nivora {

class FamilyProviders;

// What the add-child dialog holds and does, without widgets: the likely brothers and sisters
// found once by the family's and its children's CNICs and phones, the active students found
// by what is typed, and linking the one picked. The dialog shows the rows and forwards the
// search text and the pick here.
class AddChildForm {
public:
    // One student the list offers.
    struct Row {
        Student student;
        // The name with the father's.
        QString title{};
        // Class, GR number, why suggested and "in another family", joined by "  ·  ".
        QString subtitle{};
    };

    // The question asked before a student is moved out of another family.
    struct MoveQuestion {
        QString title{};
        QString text{};
        QString yes{};
    };

    AddChildForm(FamilyProviders& families, Family family);

    const Family& family() const { return m_family; }
    // "Add a child to {family name}".
    QString title() const;

    // Finds the suggestions: for the family's guardian CNIC and phone, then for each child's
    // father's CNIC and guardian phone in family order, the students on the roll who match,
    // each once at the first place found and never one of this family. Database errors pass
    // on.
    void suggest();
    // Searches the active students outside this family (the first 30) once the text, trimmed,
    // has two characters; shorter text clears the results. Database errors pass on, leaving
    // the results empty.
    void find(const QString& text);

    // The suggestions while fewer than two characters are typed, else none.
    QList<Row> suggestionRows() const;
    QList<Row> resultRows() const;
    // "No student matches that." is shown.
    bool showsNoMatch() const;

    // The question to ask before linking a student who is in another family; nothing for a
    // student in no family. Reads that family (a vanished one is "another family").
    std::optional<MoveQuestion> moveQuestion(const Student& student) const;
    // Links the student at the end of this family and refreshes the family providers. Throws
    // FamilyWriteException: the store's own sentence, or "Could not add the child: " with the
    // failure's own words.
    void add(const Student& student);

    static constexpr int resultLimit = 30;

private:
    bool searching() const { return m_query.trimmed().size() >= 2; }
    Row row(const Student& student, const QString& why = {}) const;

    FamilyProviders& m_families;
    Family m_family;
    QMap<qint64, SchoolClass> m_classes;
    QString m_query;
    QList<SiblingMatch> m_suggestions;
    QList<Student> m_results;
};

}  // namespace nivora
