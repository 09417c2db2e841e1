#pragma once

#include "core/settings/app_settings.h"
#include "core/settings/school_profile.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <utility>

namespace nivora {

class LedgerRepository;

// The printed fee ledger of one student. It keeps what it was built with for its whole life;
// a settings save builds a new one, which reads the profile and the logo again.
class LedgerPrintService {
public:
    // `logo` is nothing when the school has no logo file.
    LedgerPrintService(std::shared_ptr<const LedgerRepository> ledgers, AppSettings settings,
                       SchoolProfile profile, std::optional<QByteArray> logo)
        : m_ledgers(std::move(ledgers)),
          m_settings(std::move(settings)),
          m_profile(std::move(profile)),
          m_logo(std::move(logo)) {}

    const std::shared_ptr<const LedgerRepository>& ledgers() const { return m_ledgers; }
    const AppSettings& settings() const { return m_settings; }
    const SchoolProfile& profile() const { return m_profile; }
    const std::optional<QByteArray>& logo() const { return m_logo; }

private:
    std::shared_ptr<const LedgerRepository> m_ledgers;
    AppSettings m_settings;
    SchoolProfile m_profile;
    std::optional<QByteArray> m_logo;
};

}  // namespace nivora
