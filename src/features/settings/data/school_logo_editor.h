#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nivora {

class CoreProviders;

// The school logo as the settings page changes it: the file is copied in by the logo picker,
// then the profile is stored with its name; removing stores the profile without one. The old
// logo file is deleted only once the profile that no longer names it is stored. After either,
// the profile is read again everywhere it is shown or printed.
class SchoolLogoEditor {
public:
    explicit SchoolLogoEditor(CoreProviders& core) : m_core(core) {}

    // The stored logo's file name; nothing when there is none.
    std::optional<QString> logoPath() const;
    // The logo's bytes; nothing when there is no logo or its file cannot be read.
    std::optional<QByteArray> bytes() const;
    QString storageDirectory() const;

    // Stores the profile with the logo file the picker copied in, which must not have deleted
    // the old one: the old file goes only once the profile no longer names it, and a profile
    // that cannot be stored leaves the old logo in use and takes the new file away again.
    void useLogo(const QString& storedName);
    // Stores the profile without a logo, then deletes the logo file (a file that cannot be
    // deleted is left); false, doing nothing, when the profile has none.
    bool remove();

private:
    CoreProviders& m_core;
};

}  // namespace nivora
