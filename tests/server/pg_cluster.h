#pragma once

#include <optional>
#include <string>

namespace pp::test {

// The PostgreSQL cluster of the test run. Under CTest a fixture starts one cluster for all tests
// (its folder is in PP_TEST_PG_DIR); a test binary run by hand starts its own on first use and
// stops it at exit. Each call hands out a URI whose search_path is a new, empty schema, so tests
// never see each other's rows.
class PgCluster {
 public:
  // A fresh-schema URI, or nothing when PostgreSQL is not installed (see SkipReason()).
  static std::optional<std::string> FreshDatabase();
  static const std::string& SkipReason();
};

}  // namespace pp::test
