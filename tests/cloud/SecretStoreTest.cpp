// Where the login code and the engine keys are kept: the desktop's secret service when one
// answers (a stand-in here, as no desktop runs under the tests), else the private file; and
// asking for the service never hangs, whatever the session's bus does.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "cloud/EngineCredentials.h"
#include "cloud/SecretService.h"
#include "CloudTestDb.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;
using cloud::SecretStore;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The desktop's keyring, which the tests cannot have: what it keeps, and whether it answers.
class KeyringStandIn : public SecretStore {
 public:
  struct State {
    std::map<Attributes, std::pair<std::string, std::string>> kept;  // label, value
    bool failing = false;
  };
  explicit KeyringStandIn(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Found Lookup(const Attributes& attributes, std::string& value) const override {
    if (state_->failing) return Found::Failed;
    auto it = state_->kept.find(attributes);
    if (it == state_->kept.end()) return Found::No;
    value = it->second.second;
    return Found::Yes;
  }
  bool Store(const Attributes& attributes, const std::string& label,
             const std::string& value) const override {
    if (state_->failing) return false;
    state_->kept[attributes] = {label, value};
    return true;
  }
  bool Clear(const Attributes& attributes) const override {
    if (state_->failing) return false;
    state_->kept.erase(attributes);
    return true;
  }

 private:
  std::shared_ptr<State> state_;
};

class SecretStoreTest : public cloud_test::CloudDbTest {
 protected:
  void SetUp() override {
    CloudDbTest::SetUp();
    previous_ = cloud::UseSecretStore(std::make_unique<KeyringStandIn>(keyring_));
  }
  void TearDown() override {
    cloud::UseSecretStore(std::move(previous_));
    CloudDbTest::TearDown();
  }
  fs::path CredentialsFile() const { return folder_.Path() / "config/velumir/credentials.ini"; }
  SecretStore::Attributes Attributes(const std::string& section, const std::string& name) const {
    return {{"application", "velumir"},
            {"file", CredentialsFile().string()},
            {"section", section},
            {"name", name}};
  }
  // No file under the scratch home holds the text.
  void ExpectNowhereOnDisk(const std::string& secret) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_.Path()))
      if (entry.is_regular_file())
        EXPECT_EQ(ReadAll(entry.path()).find(secret), std::string::npos) << entry.path();
  }

  platform_test::ScopedEnv configHome_{"XDG_CONFIG_HOME", (folder_.Path() / "config").string()};
  std::shared_ptr<KeyringStandIn::State> keyring_ = std::make_shared<KeyringStandIn::State>();
  std::unique_ptr<SecretStore> previous_;
};

TEST_F(SecretStoreTest, AServiceThatAnswersKeepsTheSecretsAndTheFileDoesNot) {
  ASSERT_TRUE(cloud::WriteUserKey(L"login-code-Ω1"));
  ASSERT_TRUE(cloud::WriteEngineKey(L"deepl", L"sk-engine-key"));
  EXPECT_EQ(keyring_->kept.at(Attributes("USER", "UserKey")),
            (std::pair<std::string, std::string>{"Velumir USER UserKey", "login-code-Ω1"}));
  EXPECT_EQ(keyring_->kept.at(Attributes("ENGINES", "deepl")).second, "sk-engine-key");
  EXPECT_EQ(cloud::ReadUserKey(), L"login-code-Ω1");
  EXPECT_EQ(cloud::ReadEngineKey(L"deepl"), L"sk-engine-key");
  EXPECT_EQ(cloud::ReadEngineKey(L"other"), L"");
  ExpectNowhereOnDisk("login-code");
  ExpectNowhereOnDisk("sk-engine-key");
  // An empty value clears it.
  ASSERT_TRUE(cloud::WriteUserKey(L""));
  EXPECT_EQ(keyring_->kept.count(Attributes("USER", "UserKey")), 0u);
  EXPECT_EQ(cloud::ReadUserKey(), L"");
}

// Secrets written into the file before (by hand, or while no service ran) move into the
// service at their first read; a service that fails leaves them where they are.
TEST_F(SecretStoreTest, SecretsInTheFileMoveIntoTheServiceAndFailuresKeepThem) {
  fs::create_directories(CredentialsFile().parent_path());
  std::ofstream(CredentialsFile()) << "[USER]\nUserKey=old-code\n[ENGINES]\ndeepl=sk-old\nkeep=sk-keep\n";
  EXPECT_EQ(cloud::ReadUserKey(), L"old-code");
  EXPECT_EQ(cloud::ReadEngineKey(L"deepl"), L"sk-old");
  EXPECT_EQ(keyring_->kept.at(Attributes("USER", "UserKey")).second, "old-code");
  EXPECT_EQ(keyring_->kept.at(Attributes("ENGINES", "deepl")).second, "sk-old");
  const std::string file = ReadAll(CredentialsFile());
  EXPECT_EQ(file.find("old-code"), std::string::npos) << file;
  EXPECT_EQ(file.find("sk-old"), std::string::npos) << file;
  EXPECT_NE(file.find("keep=sk-keep"), std::string::npos) << "a key not read stays";
  EXPECT_EQ(cloud::ReadUserKey(), L"old-code");

  // The service stops answering: what it kept cannot be read, and a new value goes to the
  // private file rather than being lost.
  keyring_->failing = true;
  EXPECT_EQ(cloud::ReadEngineKey(L"keep"), L"sk-keep");
  EXPECT_EQ(ReadAll(CredentialsFile()).find("sk-keep") != std::string::npos, true);
  ASSERT_TRUE(cloud::WriteUserKey(L"new-code"));
  EXPECT_NE(ReadAll(CredentialsFile()).find("UserKey=new-code"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(CredentialsFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(cloud::ReadUserKey(), L"new-code");
  // Back again, the next write goes to the service and leaves the file.
  keyring_->failing = false;
  ASSERT_TRUE(cloud::WriteUserKey(L"newer-code"));
  EXPECT_EQ(ReadAll(CredentialsFile()).find("code"), std::string::npos);
  EXPECT_EQ(cloud::ReadUserKey(), L"newer-code");
  // Nothing of it in config.ini.
  EXPECT_EQ(ReadAll(folder_.Path() / "config.ini").find("code"), std::string::npos);
}

TEST_F(SecretStoreTest, WithoutAServiceTheFileKeepsThem) {
  cloud::UseSecretStore(nullptr);
  ASSERT_TRUE(cloud::WriteUserKey(L"file-code"));
  EXPECT_NE(ReadAll(CredentialsFile()).find("UserKey=file-code"), std::string::npos);
  EXPECT_EQ(cloud::ReadUserKey(), L"file-code");
  EXPECT_TRUE(keyring_->kept.empty());
}

// A session bus of the test's own: a dbus-daemon with no services to start, on a socket in a
// scratch folder.
class PrivateBus {
 public:
  PrivateBus() {
    const fs::path config = scratch_.Path() / "bus.conf";
    socket_ = scratch_.Path() / "bus";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << socket_.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
           "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    int pid = 0;
    // Its streams go nowhere, so that a daemon left behind holds no test output open.
    if (!platform::StartProgram(
            L"/bin/sh",
            {L"-c", L"exec dbus-daemon --nofork --config-file=\"$0\" >/dev/null 2>&1",
             platform::Utf8ToWide(config.string())},
            &pid))
      return;
    pid_ = pid;
    // Until the daemon listens (a loaded machine may take long).
    for (int i = 0; i < 3000 && !fs::exists(socket_); ++i) platform::SleepMs(10);
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status;
      ::waitpid(pid_, &status, 0);
    }
  }
  bool Listening() const { return pid_ > 0 && fs::exists(socket_); }
  std::string Address() const { return "unix:path=" + socket_.string(); }

 private:
  platform_test::ScratchFolder scratch_;
  fs::path socket_;
  int pid_ = 0;
};

// Owns the secret service's name on a bus and takes every call made to it without ever
// answering, as a service that hangs does.
class SilentService {
 public:
  explicit SilentService(const std::string& address) {
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection_) {
      g_error_free(error);
      return;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (!reply) {
      g_error_free(error);
      return;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    owned_ = result == 1;  // the primary owner
    filter_ = g_dbus_connection_add_filter(connection_, &Swallow, nullptr, nullptr);
  }
  ~SilentService() {
    if (!connection_) return;
    if (filter_) g_dbus_connection_remove_filter(connection_, filter_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  bool Owned() const { return owned_; }

 private:
  static GDBusMessage* Swallow(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
    if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
      g_object_unref(message);
      return nullptr;
    }
    return message;
  }
  GDBusConnection* connection_ = nullptr;
  guint filter_ = 0;
  bool owned_ = false;
};

// However the session's bus stands, asking for the service comes back, with no service when
// none answers; the secrets then go to the file.
TEST(SecretServiceTest, NoServiceIsFoundWhereNoneAnswersAndTheAskingComesBack) {
  platform_test::ScratchFolder runtime;
  {
    SCOPED_TRACE("no session bus");
    platform_test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    platform_test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.Path().string());
    EXPECT_EQ(cloud::ConnectSecretService(60000), nullptr);
  }
  {
    SCOPED_TRACE("a bus address that leads nowhere");
    platform_test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS",
                                     "unix:path=" + (runtime.Path() / "no-bus").string());
    EXPECT_EQ(cloud::ConnectSecretService(60000), nullptr);
  }
  PrivateBus bus;
  ASSERT_TRUE(bus.Listening()) << "the test's dbus-daemon did not start listening";
  platform_test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
  {
    SCOPED_TRACE("a bus without a secret service");
    EXPECT_EQ(cloud::ConnectSecretService(60000), nullptr);
  }
  {
    SCOPED_TRACE("a service that never answers");
    SilentService silent(bus.Address());
    ASSERT_TRUE(silent.Owned());
    EXPECT_EQ(cloud::ConnectSecretService(1000), nullptr);
  }
  // The process's session bus connection, made by the asking, must not end the test program
  // when the test's daemon goes.
  if (GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
    g_dbus_connection_set_exit_on_close(session, FALSE);
    g_object_unref(session);
  }
}

}  // namespace
