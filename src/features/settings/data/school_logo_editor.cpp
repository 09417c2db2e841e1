#include "features/settings/data/school_logo_editor.h"

#include "core/core_providers.h"
#include "core/utils/logo_picker.h"

namespace nivora {

std::optional<QString> SchoolLogoEditor::logoPath() const {
    return m_core.schoolProfileRepositoryProvider.read()->load().logoPath;
}

std::optional<QByteArray> SchoolLogoEditor::bytes() const {
    return LogoPicker::readBytes(logoPath(), storageDirectory());
}

QString SchoolLogoEditor::storageDirectory() const {
    return m_core.storageDirectoryProvider.read();
}

void SchoolLogoEditor::useLogo(const QString& storedName) {
    SchoolProfileRepository& profiles = *m_core.schoolProfileRepositoryProvider.read();
    const SchoolProfile profile = profiles.load();
    // A file of the same name was replaced in place, and the profile already names it.
    if (profile.logoPath != storedName) {
        try {
            profiles.save(profile.copyWith({.logoPath = storedName}));
        } catch (...) {
            // The old logo stays named and in place; the new file is of no use.
            LogoPicker::remove(storedName, storageDirectory());
            throw;
        }
    }
    m_core.schoolProfileRepositoryProvider.invalidate();
    // Only now that the profile names the new file do the others go.
    LogoPicker::keepOnly(storedName, storageDirectory());
}

bool SchoolLogoEditor::remove() {
    SchoolProfileRepository& profiles = *m_core.schoolProfileRepositoryProvider.read();
    SchoolProfile profile = profiles.load();
    if (!profile.logoPath || profile.logoPath->isEmpty()) {
        return false;
    }
    profile.logoPath.reset();
    // The profile first: a save that fails leaves the logo and its file as they were.
    profiles.save(profile);
    m_core.schoolProfileRepositoryProvider.invalidate();
    LogoPicker::keepOnly(std::nullopt, storageDirectory());
    return true;
}

}  // namespace nivora
