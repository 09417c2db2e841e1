#pragma once

#include "features/families/domain/family.h"

#include <QString>

#include <optional>

namespace nivora {

class FamilyProviders;

// What the family form holds and does, without widgets: a new family or the fields of a
// stored one, checked when saving (never while typing), and the write. The dialog shows the
// six texts and forwards every edit here; nothing is written before save().
class FamilyForm {
public:
    // The messages under the fields after a check; nothing where the field is acceptable.
    struct Problems {
        std::optional<QString> name{};
        std::optional<QString> cnic{};
        std::optional<QString> phone{};

        bool any() const { return name || cnic || phone; }
    };

    explicit FamilyForm(FamilyProviders& families, std::optional<Family> start = std::nullopt);

    bool isNew() const { return !m_start.has_value(); }
    // "New family", or "Edit " and the name the family had when the form opened.
    QString title() const;
    // "Create family" or "Save changes".
    QString saveLabel() const;

    QString name;
    QString guardian;
    QString cnic;
    QString phone;
    QString address;
    QString notes;

    // A blank name is "A family name is required"; a CNIC or phone, when given, must be a
    // whole one.
    Problems check() const;
    // Stores the family as typed (the store trims it and keeps blank fields as nothing),
    // refreshes the family providers and returns the family's id. Throws
    // FamilyWriteException: the store's own sentence, or "Could not save the family: " with
    // the failure's own words for any other failure.
    qint64 save();

    // The error bar's title after a failed save.
    static QString failTitle() { return QStringLiteral("Could not save"); }

private:
    FamilyProviders& m_families;
    std::optional<Family> m_start;
};

}  // namespace nivora
