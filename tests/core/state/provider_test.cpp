/*
 * Tests the state layer. Provider builds its value lazily from a function and caches it,
 * NotifierProvider adds set, ProviderFamily keeps one provider per key, and ProviderContext lets a
 * build watch, read or listen to other providers. invalidate drops the cached value or cached
 * error and emits changed, and a provider that watched or listened to the invalidated one is
 * invalidated in turn; read takes no dependency. A build that watches itself throws
 * StateException. The last test wires a QObject screen to changed, as pages do, and checks that it
 * reloads after a chained invalidation.
 */
#include "core/state/notifier_provider.h"
#include "core/state/provider.h"
#include "core/state/provider_family.h"
#include "core/state/state_exception.h"
#include "support/qt_printers.h"

#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace nivora {
namespace {

// Counts the changed() signals of one provider.
class ChangeCounter {
public:
    // m_context is the receiver, so the connection is removed when the counter is destroyed and
    // the lambda never touches a destroyed count.
    explicit ChangeCounter(ProviderBase& provider) {
        QObject::connect(&provider, &ProviderBase::changed, &m_context, [this] { ++m_count; });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

TEST(ProviderTest, BuildsOnFirstReadAndKeepsTheValueUntilInvalidated) {
    int builds = 0;
    // Each build returns ten times the build count, so the value read shows which build produced
    // it: 10 for the first, 20 for the second.
    Provider<int> provider([&] { return ++builds * 10; });
    ChangeCounter changes(provider);
    EXPECT_FALSE(provider.hasValue());
    EXPECT_EQ(builds, 0);

    EXPECT_EQ(provider.read(), 10);
    EXPECT_EQ(provider.read(), 10);
    EXPECT_EQ(builds, 1);
    // Building on the first read emits no changed; only invalidate does.
    EXPECT_EQ(changes.count(), 0);

    provider.invalidate();
    EXPECT_FALSE(provider.hasValue());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(provider.read(), 20);
    EXPECT_EQ(builds, 2);
}

TEST(ProviderTest, KeepsTheErrorOfAFailedBuildUntilInvalidated) {
    int builds = 0;
    bool failing = true;
    Provider<QString> provider([&] {
        ++builds;
        if (failing) {
            throw std::runtime_error("no connection");
        }
        return QStringLiteral("ready");
    });
    EXPECT_THROW(provider.read(), std::runtime_error);
    EXPECT_THROW(provider.read(), std::runtime_error);
    // The failed build's exception is cached and thrown again on the next read without a second
    // build.
    EXPECT_EQ(builds, 1);

    failing = false;
    // Even after the cause is gone, the cached error stays until invalidate.
    EXPECT_THROW(provider.read(), std::runtime_error);
    provider.invalidate();
    EXPECT_EQ(provider.read(), QStringLiteral("ready"));
    EXPECT_EQ(builds, 2);
}

TEST(ProviderTest, NotifierSetStoresTheValueAndTellsWatchers) {
    NotifierProvider<QString> mode([] { return QStringLiteral("system"); });
    ChangeCounter changes(mode);
    EXPECT_EQ(mode.read(), QStringLiteral("system"));
    mode.set(QStringLiteral("dark"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(mode.read(), QStringLiteral("dark"));
    // invalidate drops the value given by set, so the next read runs the build function again and
    // returns system.
    mode.invalidate();
    EXPECT_EQ(mode.read(), QStringLiteral("system"));
}

TEST(ProviderTest, ADependentProviderIsRebuiltWhenWhatItWatchedChanges) {
    NotifierProvider<int> fee([] { return 1'000; });
    int totalBuilds = 0;
    Provider<int> total([&](ProviderContext& context) {
        ++totalBuilds;
        // total watches fee and label watches total, forming a chain two steps long.
        return context.watch(fee) * 3;
    });
    Provider<QString> label([&](ProviderContext& context) {
        return QString::number(context.watch(total));
    });
    int peekBuilds = 0;
    Provider<int> peek([&](ProviderContext& context) {
        ++peekBuilds;
        // peek reads fee without watching it.
        return context.read(fee);
    });
    ChangeCounter labelChanges(label);

    EXPECT_EQ(label.read(), QStringLiteral("3000"));
    EXPECT_EQ(peek.read(), 1'000);
    fee.set(2'000);
    // fee.set invalidates total, which in turn invalidates label, so label counts one change and
    // total rebuilds once on the next read: 2000 * 3 = 6000.
    EXPECT_EQ(labelChanges.count(), 1);
    EXPECT_FALSE(total.hasValue());
    EXPECT_EQ(label.read(), QStringLiteral("6000"));
    EXPECT_EQ(totalBuilds, 2);
    // read() in a build takes no dependency.
    EXPECT_EQ(peek.read(), 1'000);
    // peek still holds 1000 from its only build, because its read of fee took no dependency.
    EXPECT_EQ(peekBuilds, 1);

    // listen() takes one without reading, so a list nobody has loaded is not loaded for it.
    int listBuilds = 0;
    Provider<int> list([&] { return ++listBuilds; });
    Provider<int> report([&](ProviderContext& context) {
        context.listen(list);
        return 7;
    });
    EXPECT_EQ(report.read(), 7);
    // report was built without list ever being built, yet invalidating list still invalidates
    // report.
    EXPECT_EQ(listBuilds, 0);
    list.invalidate();
    EXPECT_FALSE(report.hasValue());
}

TEST(ProviderTest, AProviderBuiltFromItselfFailsWithAStateError) {
    std::unique_ptr<Provider<int>> loop;
    loop = std::make_unique<Provider<int>>(
        [&](ProviderContext& context) { return context.watch(*loop) + 1; });
    EXPECT_THROW(loop->read(), StateException);
}

TEST(ProviderFamilyTest, OneProviderPerKeyAndInvalidatingTheFamilyReachesEveryMember) {
    int builds = 0;
    ProviderFamily<qint64, QString> studentName([&](qint64 id) {
        ++builds;
        // The build counter in the text shows which build produced each member's value.
        return QStringLiteral("student %1 (build %2)").arg(id).arg(builds);
    });
    ChangeCounter familyChanges(studentName);
    // Calling the family with the same key returns the same provider object; a new key returns a
    // new one.
    EXPECT_EQ(&studentName(7), &studentName(7));
    EXPECT_NE(&studentName(7), &studentName(8));
    EXPECT_EQ(studentName(7).read(), QStringLiteral("student 7 (build 1)"));
    EXPECT_EQ(studentName(8).read(), QStringLiteral("student 8 (build 2)"));
    EXPECT_EQ(studentName(7).read(), QStringLiteral("student 7 (build 1)"));

    ChangeCounter memberChanges(studentName(8));
    studentName(8).invalidate();
    EXPECT_EQ(memberChanges.count(), 1);
    // Invalidating one member emits changed on that member and on the family, and leaves the other
    // members cached.
    EXPECT_EQ(familyChanges.count(), 1);
    EXPECT_TRUE(studentName(7).hasValue());

    studentName.invalidate();
    // Invalidating the family reaches every member: member 8 counts a second change, member 7
    // loses its value, and its rebuild is build 3.
    EXPECT_EQ(memberChanges.count(), 2);
    EXPECT_EQ(familyChanges.count(), 2);
    EXPECT_FALSE(studentName(7).hasValue());
    EXPECT_EQ(studentName(7).read(), QStringLiteral("student 7 (build 3)"));
}

// A screen in miniature: it shows what the provider holds, watching it with itself as the
// connection's context, as every page of the program does.
class CountScreen : public QObject {
public:
    explicit CountScreen(Provider<int>& students) : m_students(students) {
        // this is the connection's context, so the slot is dropped when the screen is destroyed;
        // the first reload then shows the initial value.
        connect(&m_students, &ProviderBase::changed, this, [this] { reload(); });
        reload();
    }
    const QString& shown() const { return m_shown; }
    int reloads() const { return m_reloads; }

private:
    void reload() {
        ++m_reloads;
        // Reading the provider rebuilds it here when it was invalidated, so the text always shows
        // a fresh value.
        m_shown = QStringLiteral("%1 students").arg(m_students.read());
    }

    Provider<int>& m_students;
    QString m_shown;
    int m_reloads = 0;
};

TEST(ProviderTest, AScreenWatchingAProviderShowsTheNewValueAfterAnInvalidation) {
    int enrolled = 120;
    Provider<int> studentCount([&] { return enrolled; });
    Provider<int> rollCount([&](ProviderContext& context) { return context.watch(studentCount); });

    auto screen = std::make_unique<CountScreen>(rollCount);
    EXPECT_EQ(screen->shown(), QStringLiteral("120 students"));

    enrolled = 121;
    // Invalidating studentCount invalidates rollCount, whose changed signal makes the screen
    // reload and rebuild both; that gives 2 reloads, one at construction and this one.
    studentCount.invalidate();
    EXPECT_EQ(screen->shown(), QStringLiteral("121 students"));
    EXPECT_EQ(screen->reloads(), 2);

    // A closed screen is no longer told.
    screen.reset();
    enrolled = 122;
    studentCount.invalidate();
    // With the screen gone, its connection is removed, and rollCount rebuilds on this direct read.
    EXPECT_EQ(rollCount.read(), 122);
}

}  // namespace
}  // namespace nivora
