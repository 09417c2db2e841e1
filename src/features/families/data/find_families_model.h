#pragma once

#include "core/academics/school_class.h"
#include "features/families/domain/family.h"
#include "features/families/domain/family_candidate.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace nivora {

class FamilyProviders;

// What the find-families dialog holds and does, without widgets: the households proposed
// among the students on the roll (those matched by the father's CNIC ticked at first), the
// ticks in the order they were given, and linking the ticked ones one household after the
// other. A household written before a later one fails stays written: it leaves the list, so
// a second try never writes it twice, and the family providers are refreshed either way.
class FindFamiliesModel {
public:
    // What one household's card shows.
    struct Card {
        // "Join " and the family's name, or "New: " and the suggested name.
        QString heading{};
        // "Same father's CNIC" or "Same guardian phone".
        QString reason{};
        // One per student: the name, the class and "already in" for one in a family.
        QStringList students{};
    };

    explicit FindFamiliesModel(FamilyProviders& families);

    // Reads the households once. Database errors pass on, leaving nothing loaded.
    void load();
    bool isLoaded() const { return m_loaded; }

    // The positions of the households still to be linked, in the order proposed.
    QList<int> positions() const;
    Card card(int position) const;

    bool isTicked(int position) const { return m_ticked.contains(position); }
    void setTicked(int position, bool ticked);
    qsizetype tickedCount() const { return m_ticked.size(); }
    // "Link 1 family", "Link 0 families", "Link 3 families".
    QString linkLabel() const;
    bool canLink() const { return !m_ticked.isEmpty(); }

    // Writes the ticked households in the order they were ticked: a new family from the
    // earliest-admitted student for a household without one, else the students outside it
    // join the household's family. Returns how many were written. Throws
    // FamilyWriteException with the store's sentence, or "Could not link the families: " and
    // the failure's own words, after refreshing the families already written.
    int link();
    // How many households this dialog has written, over every try.
    int linked() const { return m_linked; }
    // How many the last link() wrote before it stopped.
    int lastWritten() const { return m_lastWritten; }

    // "Link 1 family" / "Link 3 families" without the verb: "1 family", "3 families".
    static QString families(qsizetype count);
    static QString hint();
    static QString nothingFound();

private:
    static Family newFamily(const FamilyCandidate& candidate);

    FamilyProviders& m_families;
    QMap<qint64, SchoolClass> m_classes;
    bool m_loaded = false;
    QList<FamilyCandidate> m_candidates;
    // In the order ticked.
    QList<int> m_ticked;
    QSet<int> m_written;
    int m_linked = 0;
    int m_lastWritten = 0;
};

}  // namespace nivora
