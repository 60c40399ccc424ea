#include "serial/port_finder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <tuple>

#include "serial/net_address.h"
#include "serial/posix/device_access.h"

namespace serial {

namespace fs = std::filesystem;

namespace {

// The first line of a small sysfs or procfs file, printable ASCII only.
std::string first_line(const fs::path& p)
{
    std::ifstream in(p);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    if (line.size() > 80) line.resize(80);
    std::string out;
    for (char c : line)
        if (c >= 0x20 && c < 0x7F) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string link_target(const fs::path& p)
{
    std::error_code ec;
    fs::path t = fs::read_symlink(p, ec);
    return ec ? "" : t.string();
}

// The directories from a tty's device up the device tree, inside sys.
std::vector<fs::path> device_chain(const fs::path& device, const fs::path& sys)
{
    std::vector<fs::path> chain;
    std::error_code ec;
    fs::path d = fs::canonical(device, ec);
    if (ec) return chain;
    fs::path top = fs::canonical(sys, ec);
    if (ec) return chain;
    std::string inside = top.string() + "/";
    for (int depth = 0; depth < 12 && d.string().starts_with(inside); ++depth, d = d.parent_path())
        chain.push_back(d);
    return chain;
}

// The driver of the device behind a tty: the first one up the device tree
// that is not the serial core's own port and controller driver.
std::string driver_of(const std::vector<fs::path>& chain)
{
    for (const fs::path& d : chain) {
        std::string t = link_target(d / "driver");
        if (!t.empty() && t.find("/serial-base/") == std::string::npos) return fs::path(t).filename().string();
    }
    return "";
}

// The USB device above a tty's device: the first directory up the tree that
// has an idVendor.
void read_usb(const std::vector<fs::path>& chain, SerialDevice& out)
{
    for (const fs::path& d : chain) {
        std::string vendor = first_line(d / "idVendor");
        if (vendor.empty()) continue;
        out.usb_id = vendor + ":" + first_line(d / "idProduct");
        out.product = first_line(d / "product");
        return;
    }
}

bool in_groups(gid_t g, const User& who)
{
    return std::find(who.groups.begin(), who.groups.end(), g) != who.groups.end();
}

std::string group_name(gid_t g)
{
    if (const group* gr = ::getgrgid(g)) return gr->gr_name;
    return std::to_string(g);
}

// Whether the group database lists the user in the group (it then holds
// only from the next login on).
bool listed_in(gid_t g, const std::string& user)
{
    const group* gr = ::getgrgid(g);
    if (!gr || user.empty()) return false;
    for (char** m = gr->gr_mem; *m; ++m)
        if (user == *m) return true;
    return false;
}

std::string mode_of(const struct stat& st)
{
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return mode;
}

// Who may open the device st is, and what keeps who from it.
struct Access {
    enum Why { NONE, JOIN, LOG_IN_AGAIN, ROOT_ONLY, MODE } why = NONE;
    std::string group;  // JOIN, LOG_IN_AGAIN: the group that may open it
};

// The group to join, when the group may open the device and the user is not
// in it; that only root may, for a device of root's that nobody else may
// open; else its mode bits.
Access access_of(const struct stat& st, const User& who)
{
    constexpr mode_t RW_OWNER = S_IRUSR | S_IWUSR, RW_GROUP = S_IRGRP | S_IWGRP, RW_OTHER = S_IROTH | S_IWOTH;
    mode_t bits = st.st_mode;
    bool group_may = (bits & RW_GROUP) == RW_GROUP, other_may = (bits & RW_OTHER) == RW_OTHER;
    bool may_open = who.uid == 0 ? true
                    : who.uid == st.st_uid ? (bits & RW_OWNER) == RW_OWNER
                    : in_groups(st.st_gid, who) ? group_may
                                                : other_may;
    if (may_open) return {};
    if (group_may && who.uid != st.st_uid && !in_groups(st.st_gid, who))
        return {listed_in(st.st_gid, who.name) ? Access::LOG_IN_AGAIN : Access::JOIN, group_name(st.st_gid)};
    if (st.st_uid == 0 && !group_may && !other_may) return {Access::ROOT_ONLY, ""};
    return {Access::MODE, ""};
}

void read_access(const fs::path& node, const User& who, SerialDevice& out)
{
    struct stat st;
    if (::stat(node.c_str(), &st) != 0) return;
    Access a = access_of(st, who);
    out.may_open = a.why == Access::NONE;
    switch (a.why) {
    case Access::NONE: break;
    case Access::JOIN: out.access = "join the group " + a.group; break;
    case Access::LOG_IN_AGAIN: out.access = "log in again to be in the group " + a.group; break;
    case Access::ROOT_ONLY: out.access = "only root may open it (its mode is " + mode_of(st) + ")"; break;
    case Access::MODE: out.access = "its mode is " + mode_of(st); break;
    }
}

// Which program holds each device open: the /dev path an open descriptor
// leads to, and "comm (pid N)". Other users' processes cannot be looked
// into, and are not named.
std::map<std::string, std::string> open_devices(const fs::path& proc)
{
    std::map<std::string, std::string> holders;
    std::error_code ec;
    pid_t self = ::getpid();
    for (fs::directory_iterator p(proc, ec), end; !ec && p != end; p.increment(ec)) {
        std::string pid = p->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (pid == std::to_string(self)) continue;
        std::error_code fec;
        for (fs::directory_iterator fd(p->path() / "fd", fec), fend; !fec && fd != fend; fd.increment(fec)) {
            std::string t = link_target(fd->path());
            if (t.starts_with("/dev/") && !holders.count(t))
                holders[t] = first_line(p->path() / "comm") + " (pid " + pid + ")";
        }
    }
    return holders;
}

// /dev/serial/by-id: device name to the first link that leads to it.
std::map<std::string, std::string> stable_names(const fs::path& by_id)
{
    std::map<std::string, std::string> names;
    std::vector<fs::path> links;
    std::error_code ec;
    for (fs::directory_iterator e(by_id, ec), end; !ec && e != end; e.increment(ec)) links.push_back(e->path());
    std::sort(links.begin(), links.end());
    for (const fs::path& l : links) {
        std::string t = link_target(l);
        if (t.empty()) continue;
        std::string name = fs::path(t).filename().string();
        if (!names.count(name)) names[name] = "/dev/serial/by-id/" + l.filename().string();
    }
    return names;
}

}  // namespace

User current_user()
{
    User u;
    u.uid = ::getuid();
    if (const passwd* pw = ::getpwuid(u.uid)) u.name = pw->pw_name;
    int n = ::getgroups(0, nullptr);
    if (n > 0) {
        u.groups.resize(static_cast<std::size_t>(n));
        n = ::getgroups(n, u.groups.data());
        u.groups.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    u.groups.push_back(::getgid());
    return u;
}

std::string devices_root()
{
    const char* r = std::getenv("EEP_PORTS_ROOT");
    std::string root = r && *r ? r : "/";
    if (root.back() != '/') root += '/';
    return root;
}

namespace {

// The devices, with who may open them and who has them open when who is
// given.
std::vector<SerialDevice> find_devices(const User* who)
{
    fs::path root = devices_root();
    fs::path sys = root / "sys", ttys = root / "sys/class/tty";
    std::map<std::string, std::string> stable = stable_names(root / "dev/serial/by-id");
    std::map<std::string, std::string> holders;
    if (who) holders = open_devices(root / "proc");
    std::vector<SerialDevice> found;
    std::error_code ec;
    for (fs::directory_iterator e(ttys, ec), end; !ec && e != end; e.increment(ec)) {
        SerialDevice d;
        d.name = e->path().filename().string();
        fs::path tty = e->path(), device = tty / "device";
        std::error_code dec;
        if (!fs::exists(device, dec)) continue;            // a virtual terminal
        if (first_line(tty / "type") == "0") continue;     // a UART port with nothing there
        fs::path node = root / "dev" / d.name;
        if (!fs::exists(node, dec)) continue;
        d.node = "/dev/" + d.name;
        if (auto s = stable.find(d.name); s != stable.end()) d.stable = s->second;
        std::vector<fs::path> chain = device_chain(device, sys);
        d.driver = driver_of(chain);
        read_usb(chain, d);
        if (who) read_access(node, *who, d);
        if (auto h = holders.find(d.node); h != holders.end()) d.used_by = h->second;
        found.push_back(std::move(d));
    }
    std::sort(found.begin(), found.end(), [](const SerialDevice& a, const SerialDevice& b) {
        // ttyS2 before ttyS10: by the letters of the name, then its number
        // (the shorter string of digits is the smaller number)
        auto key = [](const std::string& n) {
            std::size_t i = n.find_last_not_of("0123456789") + 1;
            return std::make_tuple(n.substr(0, i), n.size() - i, n.substr(i));
        };
        return key(a.name) < key(b.name);
    });
    return found;
}

}  // namespace

std::vector<SerialDevice> find_serial_devices(const User& who) { return find_devices(&who); }

std::vector<SerialDevice> find_serial_devices() { return find_serial_devices(current_user()); }

std::vector<SerialDevice> serial_device_names() { return find_devices(nullptr); }

std::string held_by(const std::string& path)
{
    std::error_code ec;
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec || target.empty()) return "";
    std::map<std::string, std::string> holders = open_devices(fs::path(devices_root()) / "proc");
    auto h = holders.find(target.string());
    return h == holders.end() ? "" : h->second;
}

const std::string& SerialDevice::shown_node() const { return node; }

bool has_stable_names() { return true; }

std::string absent_device(const std::string& device)
{
    if (device.empty() || is_network_port(device)) return "";
    struct stat st;
    std::string under = device.starts_with('/') ? devices_root() + device.substr(1) : device;
    if (::stat(under.c_str(), &st) != 0) return "is not there now";
    if (S_ISCHR(st.st_mode)) return "";
    for (const SerialDevice& d : serial_device_names())
        if (names_device(device, d)) return "";
    return "is not a character device, so no serial port now";
}

std::string access_advice(const struct stat& st, const User& who)
{
    Access a = access_of(st, who);
    switch (a.why) {
    case Access::NONE: return "";
    case Access::JOIN:
        return "Your user must be in the " + a.group + " group (sudo adduser $USER " + a.group + ", then log in again).";
    case Access::LOG_IN_AGAIN: return "Your user is in the " + a.group + " group from the next login on: log in again.";
    case Access::ROOT_ONLY: return "Only root may open it (its mode is " + mode_of(st) + ").";
    case Access::MODE: break;
    }
    return "Its mode is " + mode_of(st) + ".";
}

std::string access_advice(const std::string& device)
{
    struct stat st;
    if (::stat(device.c_str(), &st) != 0) return "";
    return access_advice(st, current_user());
}

bool names_device(const std::string& path, const SerialDevice& d)
{
    if (path == d.node || (!d.stable.empty() && path == d.stable)) return true;
    // A link elsewhere (a by-path name, a link of the user's own, one in
    // the current directory) that leads to the node.
    std::error_code ec;
    fs::path root = devices_root(), p(path);
    fs::path a = fs::canonical(p.is_relative() ? p : root / p.relative_path(), ec);
    if (ec) return false;
    fs::path b = fs::canonical(root / "dev" / d.name, ec);
    return !ec && a == b;
}

}  // namespace serial
