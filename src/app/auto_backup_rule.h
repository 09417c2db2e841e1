#pragma once

#include <QDateTime>

#include <optional>

namespace nivora {

// When the shell makes its automatic backup: the setting is on and there is no earlier backup
// or it is 20 hours old or older. A last backup later than now (the clock was set back)
// makes none.
class AutoBackupRule {
public:
    static constexpr qint64 dueAfterMilliseconds = 20LL * 60 * 60 * 1000;

    static bool isDue(bool enabled, const std::optional<QDateTime>& lastBackup,
                      const QDateTime& now) {
        if (!enabled) {
            return false;
        }
        return !lastBackup || lastBackup->msecsTo(now) >= dueAfterMilliseconds;
    }
};

}  // namespace nivora
