/*
 * Runs FTP transfers and folder commands over one kept, logged-in libcurl connection. A transfer
 * or command takes the mutex, makes its remote name absolute with resolve, refuses unusable names,
 * then lets Impl set fresh options and perform the request; failures are thrown as HostError. The
 * working folder lives in folder_ on this side and requests carry full paths, so a new login needs
 * no folder restored. Handles that disconnect or a server's close took away are made again by the
 * next prepare.
 */
#include "controller/host/FtpClient.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace pendant {

namespace {

using Kind = HostError::Kind;

// libcurl's global set-up has to be done before the first handle is made. call_once keeps clients
// constructed on several threads from running it twice.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl takes a return smaller than the number of bytes offered as a write error, so the full
// count is claimed although nothing is kept.
size_t discard(char*, size_t size, size_t n, void*) {
    return size * n;
}

// The data has no terminating NUL and may come in several pieces, hence the explicit length and
// the append.
size_t toString(char* p, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(p, size * n);
    return size * n;
}

// fwrite counts items, libcurl expects bytes. A short write, on a full disk for instance, ends the
// transfer with CURLE_WRITE_ERROR, which kindOf maps to Local.
size_t toFile(char* p, size_t size, size_t n, void* f) {
    return std::fwrite(p, size, n, static_cast<FILE*>(f)) * size;
}

size_t fromFile(char* p, size_t size, size_t n, void* f) {
    const size_t got = std::fread(p, size, n, static_cast<FILE*>(f));
    // Returning 0 means end of file to libcurl, so a read error must abort instead, or a cut-off
    // upload would pass for a complete one. An error after a partial read is caught on the next
    // call, because ferror stays set.
    if (got == 0 && std::ferror(static_cast<FILE*>(f)))
        return CURL_READFUNC_ABORT;
    return got;
}

// Sorts libcurl's codes by where the trouble lies. A code not listed, including the
// CURLE_FAILED_INIT that run returns, counts as Dropped.
Kind kindOf(CURLcode rc) {
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
            return Kind::Timeout;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
            return Kind::Connect;
        case CURLE_LOGIN_DENIED:
            return Kind::Login;
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
            return Kind::Local;
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_QUOTE_ERROR:
        case CURLE_UPLOAD_FAILED:
        case CURLE_FTP_COULDNT_RETR_FILE:
        case CURLE_REMOTE_DISK_FULL:
            return Kind::Remote;
        default:
            return Kind::Dropped;
    }
}

// FTP commands are lines of text, so a CR or LF in a name would end the command early, and a NUL
// would cut it at c_str(). The explicit length 3 is needed because the string would otherwise be
// built only up to the NUL.
bool unsafeName(const std::string& s) {
    return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

}  // namespace

FtpEndpoint FtpEndpoint::user(const Settings& s) {
    return {s.controllerAddress, s.ftpPort, s.user, s.timeouts.connect, s.timeouts.ftp};
}

// Has no lock of its own: FtpClient's methods call it while holding mutex_.
struct FtpClient::Impl {
    CURL* h = nullptr;
    // Transfers run through a multi handle, which also holds the kept connection: the easy
    // interface of this libcurl sometimes idles a full second before opening the passive
    // data connection, while a short poll slice here starts it at once.
    CURLM* m = nullptr;
    // libcurl keeps a pointer to this buffer, so it has to outlive h; the destructor cleans up the
    // handle before the members go.
    char errbuf[CURL_ERROR_SIZE] = {};
    std::string where;  // "host:port"
    // The kept control connection's socket, as libcurl left it after the last operation.
    curl_socket_t control = CURL_SOCKET_BAD;

    // A handle that could not be made stays null here; prepare tries again and throws if that
    // fails too.
    Impl() {
        globalInit();
        h = curl_easy_init();
        m = curl_multi_init();
    }
    ~Impl() { close(); }

    // Can be called repeatedly, since the pointers are nulled. The object stays usable, because
    // prepare makes new handles.
    void close() {
        if (h != nullptr)
            curl_easy_cleanup(h);
        if (m != nullptr)
            curl_multi_cleanup(m);  // closes the kept connection (QUIT)
        h = nullptr;
        m = nullptr;
        control = CURL_SOCKET_BAD;
    }

    // A server says nothing on an idle control connection unless it is closing it (a 421
    // reply before the close, after its idle limit). libcurl would take such a connection
    // for alive, send the next command on it and fail on the 421; a fresh login instead.
    void dropIfClosedByServer() {
        if (control == CURL_SOCKET_BAD)
            return;
        // With a time-out of 0 this only looks and never waits. Anything but 0 leads to a fresh
        // login: readable data, a hang-up, or a failure of poll itself.
        pollfd p{control, POLLIN, 0};
        if (::poll(&p, 1, 0) != 0)
            close();
    }

    // Drives one transfer to its end and returns its result. The easy handle is in the multi
    // handle only during this call, while the connection stays in the multi handle's cache for the
    // next one.
    CURLcode run() {
        if (curl_multi_add_handle(m, h) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int running = 1;
        CURLcode rc = CURLE_OK;
        while (running != 0) {
            // This return value concerns the multi handle only. On failure the loop is left by
            // break, not return, so that the easy handle is still removed below.
            if (curl_multi_perform(m, &running) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            // Sleeps until a socket is ready, but for 2 ms at most.
            if (running != 0)
                curl_multi_poll(m, nullptr, 0, 2, nullptr);
        }
        // The transfer's own result arrives only as a message. Without reading it, a refused login
        // or a missing file would come back as CURLE_OK.
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &queued))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h)
                rc = msg->data.result;
        // Asked before the handle leaves the multi handle, whose cache holds the connection.
        if (curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &control) != CURLE_OK)
            control = CURL_SOCKET_BAD;
        curl_multi_remove_handle(m, h);
        return rc;
    }

    // curl_easy_reset keeps the live connection, so every operation starts from clean
    // options on the same logged-in connection.
    void prepare(const FtpEndpoint& e, const std::string& url) {
        // Must come first: it may close both handles, and the checks below then replace them.
        dropIfClosedByServer();
        if (h == nullptr)
            h = curl_easy_init();
        if (m == nullptr)
            m = curl_multi_init();
        if (h == nullptr || m == nullptr)
            throw HostError(Kind::Local, "FTP: out of memory");
        curl_easy_reset(h);
        // perform prefers this text to the generic one, so what an earlier failure left must not
        // remain.
        errbuf[0] = '\0';
        // libcurl copies string options, so url and the account strings need not outlive this
        // call.
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(h, CURLOPT_USERNAME, e.account.name.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, e.account.password.c_str());
        // Rounded up because libcurl reads 0 as its own long default: 0.0004 s becomes 1 ms, not
        // 0.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(std::ceil(e.connectTimeout * 1000)));
        // Limits the whole operation, login included. With 2.5 s to connect and 10 s to transfer
        // it is 12500 ms.
        curl_easy_setopt(
            h, CURLOPT_TIMEOUT_MS,
            static_cast<long>(std::ceil((e.connectTimeout + e.transferTimeout) * 1000)));
        // This option takes whole seconds; rounding up means 2.5 s allows 3 s, never less than was
        // asked for.
        curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         static_cast<long>(std::ceil(e.transferTimeout)));
        // Keeps libcurl from using signals for its time-outs, which does not go well with threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        // One CWD with the full folder path instead of one for each path segment.
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        // Opens the data connection to the host of the control connection and ignores the address
        // in the PASV reply, which may not be reachable from here.
        curl_easy_setopt(h, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
        // libcurl's default would write received data to standard output. retrieve and listNames
        // put their own function in its place after prepare.
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
    }

    void perform(const std::string& what) {
        const CURLcode rc = run();
        if (rc == CURLE_OK)
            return;
        long reply = 0;
        // The last reply code, 0 if the server sent none. Only codes from 400 up are FTP errors,
        // so a lower one is left out of the message as misleading.
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
        std::string text = "FTP " + what + " on " + where +
                           " failed: " + (errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
        if (reply >= 400)
            text += " (reply " + std::to_string(reply) + ")";
        throw HostError(kindOf(rc), text);
    }

    // Runs raw FTP commands (before any change of folder, so paths are absolute).
    void commands(const FtpEndpoint& e, const std::string& dirUrl,
                  const std::vector<std::string>& cmds, const std::string& what) {
        curl_slist* list = nullptr;
        for (const auto& c : cmds)
            list = curl_slist_append(list, c.c_str());
        prepare(e, dirUrl);
        // Without this libcurl would go on to list the URL's folder after the commands.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        // libcurl stores the pointer and does not copy the list, so it may be freed only once
        // perform has ended, whether by return or by exception.
        curl_easy_setopt(h, CURLOPT_QUOTE, list);
        try {
            perform(what);
        } catch (...) {
            curl_slist_free_all(list);
            throw;
        }
        curl_slist_free_all(list);
    }

    // An explicit CWD, although libcurl would change into the URL's folder itself: it skips
    // the CWD when that folder is already current, and such a request sends no command at
    // all, yet it still measures the server response time-out from the last command sent
    // (the opening's retrieve, say), so after an idle pause longer than that time-out it
    // fails at once. A command always sent also checks that the folder still exists. The
    // URL names the same folder, so libcurl's idea of the current folder stays true.
    void changeFolder(const FtpEndpoint& e, const std::string& dirUrl, const std::string& path,
                      const std::string& what) {
        commands(e, dirUrl, {"CWD " + path}, what);
    }
};

// Opens no connection; the first operation does that and logs in.
FtpClient::FtpClient(FtpEndpoint endpoint)
    : d_(std::make_unique<Impl>()), endpoint_(std::move(endpoint)) {
    d_->where = endpoint_.host + ":" + std::to_string(endpoint_.port);
}

FtpClient::~FtpClient() = default;

// Works on the text alone and asks the server nothing. With folder_ "/a/b", "../c/./d" gives
// "/a/c/d"; an absolute name ignores folder_. A ".." at the root is dropped, so the result always
// starts with "/" and has no empty segment.
std::string FtpClient::resolve(const std::string& remote) const {
    // The other methods call this with the mutex already held, which works only because it is
    // recursive.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string joined =
        (!remote.empty() && remote[0] == '/') ? remote : folder_ + "/" + remote;
    std::vector<std::string> parts;
    std::size_t i = 0;
    // At i == size() substr still gives a valid empty segment; after the last segment i becomes
    // size() + 1 and ends the loop.
    while (i <= joined.size()) {
        const std::size_t j = std::min(joined.find('/', i), joined.size());
        const std::string seg = joined.substr(i, j - i);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

namespace {

// "ftp://host:port/%2Fa/b/c": %2F makes the path absolute instead of login-relative.
std::string makeUrl(CURL* h, const FtpEndpoint& e, const std::string& absPath, bool dir) {
    std::string url = "ftp://" + e.host + ":" + std::to_string(e.port) + "/%2F";
    // Starts after the leading slash, which the %2F already stands for. "/a b/c" thus ends the URL
    // as "%2Fa%20b/c".
    std::size_t i = 1;
    bool first = true;
    while (i < absPath.size()) {
        std::size_t j = absPath.find('/', i);
        if (j == std::string::npos)
            j = absPath.size();
        // Escaped segment by segment so that the separating slashes stay. curl_easy_escape takes a
        // length of 0 to mean "use strlen", so absPath must have no empty segments, which resolve
        // sees to.
        char* esc = curl_easy_escape(h, absPath.c_str() + i, static_cast<int>(j - i));
        if (!first)
            url += "/";
        url += esc != nullptr ? esc : "";
        curl_free(esc);
        first = false;
        i = j + 1;
    }
    // The final slash makes libcurl take the last segment as a folder; without it that segment
    // would be a file name.
    if (dir && url.back() != '/')
        url += "/";
    return url;
}

}  // namespace

void FtpClient::connect(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A relative folder is resolved from the root here, not from an earlier working folder. If the
    // login or the folder change fails, "/" remains as the working folder.
    folder_ = "/";
    const std::string path = resolve(folder);
    if (unsafeName(path))
        throw HostError(Kind::Argument, "FTP: unusable folder name");
    // There is no separate login step: the connection is opened and logged in, if need be, to
    // carry this CWD.
    d_->changeFolder(endpoint_, makeUrl(d_->h, endpoint_, path, true), path,
                     "login as " + endpoint_.account.name + " with working folder " + path);
    folder_ = path;
}

// Unlike connect, resolves a relative name from the current working folder and keeps that folder
// if the server refuses the new one.
void FtpClient::setFolder(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(folder);
    if (unsafeName(path))
        throw HostError(Kind::Argument, "FTP: unusable folder name");
    d_->changeFolder(endpoint_, makeUrl(d_->h, endpoint_, path, true), path,
                     "change of working folder to " + path);
    folder_ = path;
}

std::string FtpClient::folder() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return folder_;
}

void FtpClient::retrieve(const std::string& remote, const std::string& localPath) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(remote);
    const std::string what = "retrieve of " + path + " into " + localPath;
    // The raw name is tested because resolve drops a trailing slash: "data/" would otherwise be
    // fetched as a file called "data".
    if (unsafeName(path) || remote.empty() || remote.back() == '/')
        throw HostError(Kind::Argument, "FTP " + what + ": not a file name");
    // The data goes to a side file that is renamed when complete, so a failed transfer leaves an
    // existing localPath as it was.
    const std::string part = localPath + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (f == nullptr)
        throw HostError(Kind::Local,
                        "FTP " + what + ": cannot write " + part + ": " + std::strerror(errno));
    // The write options have to follow prepare, which resets the handle.
    d_->prepare(endpoint_, makeUrl(d_->h, endpoint_, path, false));
    curl_easy_setopt(d_->h, CURLOPT_WRITEFUNCTION, toFile);
    curl_easy_setopt(d_->h, CURLOPT_WRITEDATA, f);
    try {
        d_->perform(what);
    } catch (...) {
        std::fclose(f);
        std::remove(part.c_str());
        throw;
    }
    // fclose flushes the last buffered bytes, so a full disk may show only here; the rename
    // happens only if it succeeds. The reason is read from errno before remove can change it.
    if (std::fclose(f) != 0 || std::rename(part.c_str(), localPath.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(part.c_str());
        throw HostError(Kind::Local, "FTP " + what + ": " + why);
    }
}

void FtpClient::store(const std::string& localPath, const std::string& remote) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(remote);
    const std::string what = "store of " + localPath + " as " + path;
    if (unsafeName(path) || remote.empty() || remote.back() == '/')
        throw HostError(Kind::Argument, "FTP " + what + ": not a file name");
    struct stat st {};
    FILE* f = nullptr;
    // Only a regular file is taken: fopen can succeed on a folder, and the size sent to libcurl
    // below comes from this stat.
    if (::stat(localPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (f = std::fopen(localPath.c_str(), "rb")) == nullptr)
        throw HostError(Kind::Local, "FTP " + what + ": cannot read the local file");
    // Unlike retrieve, this uses no side file: the data goes straight to the final remote name.
    d_->prepare(endpoint_, makeUrl(d_->h, endpoint_, path, false));
    curl_easy_setopt(d_->h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d_->h, CURLOPT_READFUNCTION, fromFile);
    curl_easy_setopt(d_->h, CURLOPT_READDATA, f);
    curl_easy_setopt(d_->h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    try {
        d_->perform(what);
    } catch (...) {
        std::fclose(f);
        throw;
    }
    std::fclose(f);
}

void FtpClient::rename(const std::string& from, const std::string& to) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string a = resolve(from), b = resolve(to);
    const std::string what = "rename of " + a + " to " + b;
    if (unsafeName(a) || unsafeName(b))
        throw HostError(Kind::Argument, "FTP " + what + ": unusable name");
    // Both commands go in one list because RNTO must directly follow its RNFR on the same
    // connection. If RNFR is refused, libcurl stops there and RNTO is not sent. The URL merely
    // names the working folder; the names in the commands are absolute.
    d_->commands(endpoint_, makeUrl(d_->h, endpoint_, folder_, true), {"RNFR " + a, "RNTO " + b},
                 what);
}

void FtpClient::makeFolder(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(name);
    const std::string what = "making of folder " + path;
    if (unsafeName(path))
        throw HostError(Kind::Argument, "FTP " + what + ": unusable name");
    // A folder that already exists gets no special treatment: an error reply from the server is
    // thrown like any other.
    d_->commands(endpoint_, makeUrl(d_->h, endpoint_, folder_, true), {"MKD " + path}, what);
}

// DELE is the FTP command for files; folders have a different one.
void FtpClient::remove(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(name);
    const std::string what = "delete of " + path;
    if (unsafeName(path))
        throw HostError(Kind::Argument, "FTP " + what + ": unusable name");
    d_->commands(endpoint_, makeUrl(d_->h, endpoint_, folder_, true), {"DELE " + path}, what);
}

std::vector<std::string> FtpClient::listNames(const std::string& folder) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const std::string path = resolve(folder);
    const std::string what = "listing of " + path;
    if (unsafeName(path))
        throw HostError(Kind::Argument, "FTP " + what + ": unusable name");
    std::string body;
    d_->prepare(endpoint_, makeUrl(d_->h, endpoint_, path, true));
    // Asks for bare names (NLST) instead of the long listing, whose layout differs between
    // servers.
    curl_easy_setopt(d_->h, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(d_->h, CURLOPT_WRITEFUNCTION, toString);
    curl_easy_setopt(d_->h, CURLOPT_WRITEDATA, &body);
    // Throws on failure, so a listing that broke off is never returned as a short one.
    d_->perform(what);
    std::vector<std::string> names;
    std::size_t i = 0;
    // Takes lines ending in LF or CRLF, and a last line without an ending. Some servers send
    // paths, so "/a/b/x.txt" is cut to "x.txt"; a line that ends in a slash becomes empty and is
    // skipped.
    while (i < body.size()) {
        std::size_t j = body.find('\n', i);
        if (j == std::string::npos)
            j = body.size();
        std::string line = body.substr(i, j - i);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t slash = line.find_last_of('/');
        if (slash != std::string::npos)
            line.erase(0, slash + 1);
        if (!line.empty() && line != "." && line != "..")
            names.push_back(line);
        i = j + 1;
    }
    return names;
}

// folder_ is kept, so the client can be used again without connect: the next operation logs in
// anew and relative names resolve as before.
void FtpClient::disconnect() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    d_->close();
}

}  // namespace pendant
