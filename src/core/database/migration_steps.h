#pragma once

namespace nivora {

class Database;

// The statements of each schema version, in order. Each version runs inside the transaction
// that the migration runner holds; none opens its own.
class MigrationSteps {
public:
    static void run(Database& database, int version);

private:
    static void version1(Database& database);
    static void version2(Database& database);
    static void version3(Database& database);
    static void version4(Database& database);
    static void version5(Database& database);
    static void version6(Database& database);
    static void version7(Database& database);
    static void version8(Database& database);
    static void version9(Database& database);
    static void version10(Database& database);
    static void version11(Database& database);
    static void version12(Database& database);
    static void version13(Database& database);
    static void version14(Database& database);
    static void version15(Database& database);
    static void version16(Database& database);
    static void version17(Database& database);
    static void version18(Database& database);
};

}  // namespace nivora
