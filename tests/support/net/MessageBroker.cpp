/*
 * Runs a RabbitMQ server below a keeper shell and counts it ready once a first login succeeds. The
 * constructor calls startOnce up to twice; each start makes a folder, picks ports, writes the
 * configuration that names both, spawns the keeper and then polls with AmqpPeer while
 * brokerRunning watches for an early end. The folder ties the two sides together: the keeper puts
 * the broker's output and pid there, and this side reads them. The pipe's write end in keeperPipe_
 * is the lifeline, which stop() closes before it waits for the keeper.
 */
#include "MessageBroker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include "AmqpPeer.h"

extern char** environ;

namespace dravel::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kBrokerScript = "/usr/lib/rabbitmq/bin/rabbitmq-server";

// Run by /bin/sh in a session of its own, with the folder as $1 and the
// test process's pipe on fd 3: the pipe's end (the broker object let go, or
// the process died) stops the broker and the port mapper its start left
// running, and removes the folder. Signals that end the test process's
// group do not cut that short, and the broker dies with its keeper.
constexpr const char* kKeeperScript = R"sh(
setpriv --pdeathsig KILL "$BROKER_SCRIPT" >"$1/broker.out" 2>&1 </dev/null &
echo $! >"$1/broker.pid"
trap '' HUP INT TERM
read -r line <&3
kill -KILL "$(cat "$1/broker.pid")" 2>/dev/null
wait
epmd -port "$ERL_EPMD_PORT" -kill >/dev/null 2>&1
rm -rf "$1"
)sh";

// Gives a bound socket that does not listen, owned by the caller, or -1 when the socket or the
// bind fails. Port 0 lets the kernel choose a free port, which portOf reads back.
int boundSocket(const char* address, std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address, &where.sin_addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::uint16_t portOf(int fd)
{
    sockaddr_in where{};
    socklen_t size = sizeof where;
    getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size);
    return ntohs(where.sin_port);
}

// Three ports free on 127.0.0.1, the first also on 127.0.0.2. Held until all
// are chosen so they differ; another process may still take one after.
bool pickPorts(std::uint16_t& listener, std::uint16_t& dist, std::uint16_t& mapper)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fds[3] = {boundSocket("127.0.0.1", 0), boundSocket("127.0.0.1", 0), boundSocket("127.0.0.1", 0)};
        bool ok = fds[0] >= 0 && fds[1] >= 0 && fds[2] >= 0;
        int second = -1;
        if (ok) {
            listener = portOf(fds[0]);
            dist = portOf(fds[1]);
            mapper = portOf(fds[2]);
            second = boundSocket("127.0.0.2", listener);
            ok = second >= 0;
        }
        // Closed on success as well, since the broker must bind these ports itself.
        for (const int fd : {fds[0], fds[1], fds[2], second}) {
            if (fd >= 0) close(fd);
        }
        if (ok) return true;
    }
    return false;
}

void writeFile(const fs::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the next step runs.
    std::ofstream(file, std::ios::binary) << text;
}

std::string randomCookie()
{
    std::random_device device;
    std::string cookie;
    // Capital letters only: a draw of 53 gives 53 % 26 = 1, so "B".
    for (int i = 0; i < 32; ++i) cookie += static_cast<char>('A' + device() % 26);
    return cookie;
}

} // namespace

MessageBroker::MessageBroker(const HttpTestCertificate& certificate, std::vector<Account> accounts,
                             std::vector<std::string> exchanges, std::chrono::seconds wait)
    : accounts_(std::move(accounts))
{
    const Clock::time_point start = Clock::now();
    // A second start on fresh ports when the first ended at once: a port
    // picked free may have been taken before the broker bound it.
    for (int attempt = 0; attempt < 2 && !ready_; ++attempt) {
        if (attempt > 0) {
            std::fprintf(stderr, "message broker start again: %s\n", failure_.c_str());
            // The folder, port and keeper fields hold one start at a time, so the failed one is
            // cleared away before they are filled again.
            stop();
        }
        failure_.clear();
        // Each attempt gets the full `wait`, counted from its own start. What a last failed
        // attempt leaves behind stays until the destructor's stop().
        ready_ = startOnce(certificate, exchanges, Clock::now() + wait);
    }
    if (!ready_) return;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    std::fprintf(stderr, "message broker up on 127.0.0.1:%u after %lld ms\n", static_cast<unsigned>(port_),
                 static_cast<long long>(took.count()));
}

bool MessageBroker::startOnce(const HttpTestCertificate& certificate, const std::vector<std::string>& exchanges,
                              Clock::time_point deadline)
{
    std::string pattern = (fs::temp_directory_path() / "dravel-broker-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr || !pickPorts(port_, distPort_, mapperPort_)) {
        failure_ = "no folder or no free ports";
        return false;
    }
    folder_ = pattern;
    // Must come after pickPorts, whose ports go into the configuration, and before spawnKeeper, as
    // the broker reads these files when it boots.
    writeFiles(certificate, exchanges);
    if (!spawnKeeper()) return false;
    AmqpPeer probe;
    // At least one account is required: front() of an empty vector is undefined.
    const Account& first = accounts_.front();
    while (!probe.connect(port_, caFile_, first.user, first.password, first.vhost)) {
        // Asked before the deadline, so that a broker that ended is reported with its own output
        // at once and not after the whole wait.
        if (!brokerRunning()) {
            failure_ = "the broker ended while starting:\n" + outputTail();
            return false;
        }
        if (Clock::now() > deadline) {
            failure_ = "the broker was not up in time (" + probe.error() + "):\n" + outputTail();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

MessageBroker::~MessageBroker()
{
    stop();
}

void MessageBroker::stop()
{
    // The keeper's `read` on fd 3 returns at this close and its cleanup begins; waiting first
    // would only run into the 30 s limit.
    if (keeperPipe_ >= 0) close(keeperPipe_);
    keeperPipe_ = -1;
    if (keeper_ > 0) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        int status = 0;
        // 0 means still running. The loop ends with the pid when the keeper is reaped here, or
        // with -1 when brokerRunning has already reaped it.
        while (waitpid(keeper_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                std::fprintf(stderr, "message broker keeper %d still running after 30 s: killed\n",
                             static_cast<int>(keeper_));
                // The broker goes too, through its parent-death signal, but the script's own `rm`
                // is skipped, so the removal below has to clear the folder.
                kill(keeper_, SIGKILL);
                waitpid(keeper_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    keeper_ = -1;
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
    folder_.clear();
}

void MessageBroker::writeFiles(const HttpTestCertificate& certificate, const std::vector<std::string>& exchanges)
{
    const fs::path folder(folder_);
    caFile_ = (folder / "ca.pem").string();
    writeFile(caFile_, certificate.caPem());
    writeFile(folder / "cert.pem", certificate.leafPem());
    writeFile(folder / "key.pem", certificate.leafKeyPem());
    writeFile(folder / "enabled_plugins", "[].\n");
    writeFile(folder / "rabbitmq-env.conf", "");
    fs::create_directories(folder / "home");
    const fs::path cookie = folder / "home" / ".erlang.cookie";
    writeFile(cookie, randomCookie());
    // Erlang refuses a cookie file that anyone but its owner can access. It looks for the file
    // under HOME, which spawnKeeper points at this "home" folder.
    fs::permissions(cookie, fs::perms::owner_read);

    // With port 40001 this is ":40001" and a line end, which finishes both TLS listener lines
    // below.
    const std::string listener = ":" + std::to_string(port_) + "\n";
    std::ostringstream config;
    config << "listeners.tcp = none\n"
           << "listeners.ssl.1 = 127.0.0.1" << listener << "listeners.ssl.2 = 127.0.0.2" << listener
           << "ssl_options.cacertfile = " << caFile_ << "\n"
           << "ssl_options.certfile = " << (folder / "cert.pem").string() << "\n"
           << "ssl_options.keyfile = " << (folder / "key.pem").string() << "\n"
           << "ssl_options.verify = verify_none\n"
           << "ssl_options.fail_if_no_peer_cert = false\n"
           << "loopback_users = none\n"
           << "definitions.import_backend = local_filesystem\n"
           << "definitions.local.path = " << (folder / "definitions.json").string() << "\n"
           << "log.console = false\n"
           << "log.file.level = info\n";
    writeFile(folder / "rabbitmq.conf", config.str());

    std::string users;
    std::string vhosts;
    std::string permissions;
    std::string exchangeList;
    // The comma goes in front of an item when the list already has one: "a" and then "b" give
    // "a,b".
    const auto append = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ",") + item; };
    // Names and passwords enter the JSON as they are, so they must not hold quotes, backslashes or
    // control characters.
    for (const Account& account : accounts_) {
        append(users, R"({"name":")" + account.user + R"(","password":")" + account.password + R"(","tags":""})");
        append(vhosts, R"({"name":")" + account.vhost + R"("})");
        append(permissions, R"({"user":")" + account.user + R"(","vhost":")" + account.vhost +
                                R"(","configure":".*","write":".*","read":".*"})");
        // Exchanges belong to a vhost, so the list is repeated for each account: two accounts and
        // three exchanges give six entries.
        for (const std::string& exchange : exchanges) {
            append(exchangeList, R"({"name":")" + exchange + R"(","vhost":")" + account.vhost +
                                     R"(","type":"direct","durable":false,"auto_delete":false,"internal":false,)"
                                     R"("arguments":{}})");
        }
    }
    writeFile(folder / "definitions.json", R"({"users":[)" + users + R"(],"vhosts":[)" + vhosts +
                                               R"(],"permissions":[)" + permissions + R"(],"exchanges":[)" +
                                               exchangeList + "]}\n");
}

bool MessageBroker::spawnKeeper()
{
    int ends[2];
    // Close-on-exec keeps the write end out of other programs this process starts; one that held
    // it would keep the keeper reading after stop() closed its own end.
    if (pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "no pipe";
        return false;
    }
    // Pid and port together keep the names of brokers running side by side apart, as in
    // "dravel_test_812_40001@localhost".
    const std::string node = "dravel_test_" + std::to_string(getpid()) + "_" + std::to_string(port_) + "@localhost";
    // This is the child's whole environment. Nothing is inherited, so RabbitMQ or Erlang settings
    // of the calling shell do not reach the broker.
    std::vector<std::string> variables = {
        "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
        "LANG=C.UTF-8",
        "LC_ALL=C.UTF-8",
        "HOME=" + folder_ + "/home",
        std::string("BROKER_SCRIPT=") + kBrokerScript,
        "RABBITMQ_NODENAME=" + node,
        "RABBITMQ_CONF_ENV_FILE=" + folder_ + "/rabbitmq-env.conf",
        "RABBITMQ_CONFIG_FILE=" + folder_ + "/rabbitmq.conf",
        "RABBITMQ_ADVANCED_CONFIG_FILE=" + folder_ + "/advanced.config",
        "RABBITMQ_MNESIA_BASE=" + folder_ + "/mnesia",
        "RABBITMQ_LOG_BASE=" + folder_ + "/log",
        "RABBITMQ_ENABLED_PLUGINS_FILE=" + folder_ + "/enabled_plugins",
        "RABBITMQ_PID_FILE=" + folder_ + "/broker.erlpid",
        "RABBITMQ_DIST_PORT=" + std::to_string(distPort_),
        "ERL_EPMD_PORT=" + std::to_string(mapperPort_),
        "ERL_EPMD_ADDRESS=127.0.0.1",
        // The port mapper stops when asked even while a node is registered.
        "ERL_EPMD_RELAXED_COMMAND_CHECK=1",
        // The Erlang shell off without the start script's signal proxy, so
        // the keeper's pid is the VM's; distribution on loopback only; two
        // schedulers that sleep when idle instead of spinning beside the
        // other tests.
        "RABBITMQ_ALLOW_INPUT=1",
        "RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS=-noinput -kernel inet_dist_use_interface {127,0,0,1} +S 2:2 +sbwt none "
        "+sbwtdcpu none +sbwtdio none",
    };
    // The pointers lead into the strings of `variables`, which must stay alive and unchanged until
    // posix_spawn returns; the null ends the list.
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string shell = "/bin/sh";
    std::string flag = "-c";
    std::string script = kKeeperScript;
    std::string name = "message-broker-keeper";
    std::string folder = folder_;
    // After "-c" and the script, the shell takes the next argument as $0 and the folder as $1.
    char* arguments[] = {shell.data(), flag.data(), script.data(), name.data(), folder.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on fd 3 lacks close-on-exec, so it survives into the shell, where the script reads
    // it.
    posix_spawn_file_actions_adddup2(&actions, ends[0], 3);
    // Starts at 4 to spare the pipe on fd 3; other files the test process has open do not pass to
    // the keeper or the broker.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (folder_ + "/keeper.out").c_str(), O_WRONLY | O_CREAT, 0600);
    // Has to follow the opening of fd 1, as it copies whatever stands there.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const int spawned = posix_spawn(&keeper_, shell.c_str(), &actions, &attributes, arguments, environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copy by now. The write end is kept even when the spawn failed, and
    // stop() closes it.
    close(ends[0]);
    keeperPipe_ = ends[1];
    if (spawned != 0) {
        keeper_ = -1;
        failure_ = "the keeper did not start";
        return false;
    }
    return true;
}

bool MessageBroker::brokerRunning() const
{
    int status = 0;
    // A keeper that ended is reaped by this call, and its broker counts as ended with it.
    if (waitpid(keeper_, &status, WNOHANG) != 0) return false;
    std::ifstream pidFile(folder_ + "/broker.pid");
    std::string pid;
    // No pid yet means the keeper has not come that far, which counts as running; the caller's
    // deadline bounds the wait.
    if (!(pidFile >> pid)) return true;
    // A boot that failed (a port taken, among others) may take a while to end.
    if (outputTail().find("BOOT FAILED") != std::string::npos) return false;
    // A broker that ended is its keeper's unreaped child until the keeper's end.
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // The program name in parentheses may hold blanks or parentheses itself, so the last ")"
    // counts. In "412 (beam.smp) S 398" the state letter S stands two places after it; Z marks a
    // process that ended but is not reaped.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

std::string MessageBroker::outputTail() const
{
    std::ifstream file(folder_ + "/broker.out", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Keeps the end, where the reason for a failure is likeliest: of 4100 bytes the first 100 are
    // dropped. A file that cannot be opened gives an empty text.
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

} // namespace dravel::test
