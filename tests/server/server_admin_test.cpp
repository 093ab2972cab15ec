// The operator's admin commands on the database of a running server, on both backends.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pg_cluster.h"
#include "server_process.h"
#include "support/temp_dir.h"

namespace pp::test {
namespace {

// Changes a live server's database through the admin command line and checks the effect from both
// sides: by the command's exit status, output and log, and by what the server answers over HTTP
// without a restart. The fixture starts one server per test, on SQLite or PostgreSQL, and Admin
// adds that server's data directory and database to its arguments, so command and server work on
// the same entries. Form builds the posts that fill the database first.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// Weapon and avatar are fixed because the tests tell players apart by id, name and score. There is
// no token; a test that needs one adds it to the returned parameters.
httplib::Params Form(const std::string& id, int score, const std::string& name = "N") {
  return {{"idDevice", id},
          {"name", name},
          {"score", std::to_string(score)},
          {"weapon", "2"},
          {"indexAvatar", "0"}};
}

class AdminTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "postgresql") {
      const auto uri = PgCluster::FreshDatabase();
      if (!uri) GTEST_SKIP() << PgCluster::SkipReason();
      db_ = *uri;
    } else {
      db_ = "sqlite";
    }
    server_ = std::make_unique<ServerProcess>(data_, std::vector<std::string>{
                                                         "--db",
                                                         db_,
                                                         "--access-log",
                                                         "off",
                                                         "--post-rate",
                                                         "0",
                                                     });
  }

  // Runs `pulp-scores admin ARGS` on the server's database; returns the exit status.
  int Admin(std::vector<std::string> args, std::string& output) {
    args.insert(args.begin(), "admin");
    // Data directory and database both go in, as db_ may be the bare word sqlite, which names no
    // file.
    args.insert(args.end(), {"--data-dir", data_.string(), "--db", db_, "--log", log_.string()});
    return RunScoresCommand(args, output);
  }
  // For commands that must succeed. The call below works on its own copy of args, so args[0] still
  // names the command in the failure message.
  std::string Admin(std::vector<std::string> args) {
    std::string output;
    EXPECT_EQ(Admin(args, output), 0) << args[0];
    return output;
  }

  std::string List() const { return server_->Ask("GetScore.php", {{"limit", "100"}}); }

  // The paths below are built from dir_, so it has to be declared before them; server_ comes last
  // and is therefore destroyed first.
  TempDir dir_;
  std::filesystem::path data_ = dir_ / "data";
  std::filesystem::path log_ = dir_ / "admin.log";
  std::string db_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_P(AdminTest, ModeratesTheDatabaseOfARunningServer) {
  httplib::Params withToken = Form("amy", 900, "Amy");
  withToken.emplace("token", kToken);
  ASSERT_EQ(server_->Ask("PostScore.php", withToken), "Done");
  ASSERT_EQ(server_->Ask("PostScore.php", Form("bob", 500, "Bob")), "Done");
  ASSERT_EQ(server_->Ask("PostScore.php", Form("cat", 500, "Amy")), "Done");
  ASSERT_EQ(server_->Ask("PostScore.php", Form("dan", 100, "Dan")), "Done");

  // find: by id, and every player of a name (any case of it is its own name).
  const std::string found = Admin({"find", "Amy"});
  EXPECT_NE(found.find("amy\tname=\"Amy\"\tscore=900\tknife=2\tavatar=0\trank=1\n"),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("cat\tname=\"Amy\"\tscore=500"), std::string::npos) << found;
  EXPECT_NE(Admin({"find", "dan"}).find("rank=4"), std::string::npos);

  // ban: the player leaves the lists and ranks at once, and its posts are refused.
  Admin({"ban", "bob"});
  EXPECT_EQ(List(), "1;Amy;900;2;0;amy\n2;Amy;500;2;0;cat\n3;Dan;100;2;0;dan\n");
  EXPECT_EQ(server_->Ask("GetMyScore.php", {{"idDevice", "bob"}}), "null");
  EXPECT_EQ(server_->Ask("GetMyScore.php", {{"idDevice", "dan"}}), "dan;Dan;100;3;0\n");
  // A token must make no difference to a banned device, so the post is tried without and with one.
  for (const bool token : {false, true}) {
    httplib::Params post = Form("bob", 9999);
    if (token) post.emplace("token", kToken);
    const auto refused = server_->Post("PostScore.php", post);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, "Error: banned");
  }
  EXPECT_NE(Admin({"find", "bob"}).find("banned since"), std::string::npos);
  std::string output;
  // Exit status 1 means the command was understood but changed nothing; the malformed or unknown
  // commands at the end give 2.
  EXPECT_EQ(Admin({"ban", "bob"}, output), 1);

  Admin({"unban", "bob"});
  // Bob is listed before cat again, because the ban did not touch when he reached 500, and the
  // shared rank 2 puts Dan at 4.
  EXPECT_EQ(List(), "1;Amy;900;2;0;amy\n2;Bob;500;2;0;bob\n2;Amy;500;2;0;cat\n4;Dan;100;2;0;dan\n");
  EXPECT_EQ(server_->Ask("PostScore.php", Form("bob", 501, "Bob")), "Done");

  // rename: the name the rules allow, at once.
  Admin({"rename", "cat", "Kit\ty <b>"});
  EXPECT_NE(List().find(";cat\n"), std::string::npos);
  EXPECT_EQ(List().find("Kit\ty"), std::string::npos) << List();

  // delete: the entry and its picture; the next player moves up.
  std::vector<unsigned char> pixels(8 * 8 * 3, 100);
  ASSERT_TRUE(stbi_write_jpg((dir_ / "dan.jpg").c_str(), 8, 8, 3, pixels.data(), 90));
  ASSERT_EQ(RunScoresCommand({"avatar-import", "dan", (dir_ / "dan.jpg").string(), "--data-dir",
                              data_.string()}),
            0);
  // Served now, so the 404 after the delete shows that the delete removed the picture.
  ASSERT_EQ(server_->Get(kApi + "avatars/dan.jpg")->status, 200);
  Admin({"delete", "amy"});
  Admin({"delete", "dan"});
  EXPECT_EQ(server_->Get(kApi + "avatars/dan.jpg")->status, 404);
  // With amy gone, 501 beats the 500 of cat, and the fourth field, the rank, is 1.
  EXPECT_EQ(server_->Ask("GetMyScore.php", {{"idDevice", "bob"}}), "bob;Bob;501;1;0\n");
  EXPECT_EQ(List().find("amy"), std::string::npos);
  EXPECT_EQ(Admin({"delete", "amy"}, output), 1);

  // Changes are logged; unknown ids and commands are refused.
  const std::string log = ReadFile(log_);
  // Only dan had a picture, so only that line names one next to the entry.
  for (const char* line :
       {"info admin: banned bob", "info admin: unbanned bob", "info admin: renamed cat",
        "info admin: deleted amy (entry)", "info admin: deleted dan (entry, avatar picture)"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_EQ(Admin({"rename", "nobody", "X"}, output), 1);
  EXPECT_EQ(Admin({"ban", "../etc"}, output), 2);
  EXPECT_EQ(Admin({"drop", "bob"}, output), 2);
  EXPECT_EQ(Admin({"rename", "bob"}, output), 2);
}

TEST_P(AdminTest, ExportHoldsEverythingStoredAboutOnePlayerAndNoSecret) {
  httplib::Params withToken = Form("amy", 900, "Amy");
  withToken.emplace("token", kToken);
  ASSERT_EQ(server_->Ask("PostScore.php", withToken), "Done");
  ASSERT_EQ(server_->Ask("PostScore.php", Form("bob", 950, "Bob")), "Done");
  const std::string text = Admin({"export", "amy"});
  const auto record = nlohmann::json::parse(text);
  EXPECT_EQ(record["idDevice"], "amy");
  EXPECT_EQ(record["name"], "Amy");
  EXPECT_EQ(record["score"], 900);
  EXPECT_EQ(record["weapon"], 2);
  EXPECT_EQ(record["indexAvatar"], 0);
  EXPECT_EQ(record["rank"], 2);
  EXPECT_EQ(record["deviceTokenDigestStored"], true);
  EXPECT_EQ(record["banned"], false);
  EXPECT_TRUE(record["avatarPicture"].is_null());
  EXPECT_TRUE(record["scoreReachedAt"].get<std::string>().ends_with("Z"));
  // The export says that a digest is stored but must show neither the digest nor the token itself.
  EXPECT_EQ(text.find("pbkdf2"), std::string::npos) << text;
  EXPECT_EQ(text.find(kToken), std::string::npos) << text;

  Admin({"ban", "amy"});
  const auto banned = nlohmann::json::parse(Admin({"export", "amy"}));
  EXPECT_EQ(banned["banned"], true);
  // A banned player keeps the score but has no rank, which the export writes as null rather than
  // 0.
  EXPECT_TRUE(banned["rank"].is_null());
  EXPECT_EQ(banned["score"], 900);
  std::string output;
  EXPECT_EQ(Admin({"export", "nobody"}, output), 1);
  EXPECT_EQ(output, "");
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace pp::test
