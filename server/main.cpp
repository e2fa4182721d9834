// shredder-server: the game's back-end service, and the remote-settings editor.
#include "server/http_service.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/settings_cli.h"
#include "server/storage.h"
#include "server/utc_time.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

enum ExitCode { kOk = 0, kBadConfig = 2, kStorageFailed = 3, kCannotListen = 4 };

// Runs the service until it stops and returns the exit code. Locals are destroyed in reverse
// order, so the HTTP service goes first, and the storage, health check and context it works with
// outlive it. Keep that order when adding objects here.
int serve(server::ServerConfig& config, server::ServerLog& log) {
    if (auto problem = server::validateServiceConfig(config)) {
        log.error("bad_config", {{"error", *problem}});
        return kBadConfig;
    }
    size_t threads = server::effectiveThreadCount(config);
    std::unique_ptr<server::Storage> storage;
    try {
        // Without a configured connection count there is one connection for each worker thread: 0
        // configured and 8 threads asks for 8.
        storage = server::openStorage(config.databaseUrl,
                                      config.databaseConnections > 0 ? config.databaseConnections : threads,
                                      server::databaseTimeout(config));
    } catch (const server::StorageError& error) {
        log.error("storage_failed", {{"error", error.what()}});
        return kStorageFailed;
    }
    // Neither case stops the service. A token of 15 characters gets a warning, one of 16 does not.
    if (config.adminToken.empty()) {
        log.warning("dashboard_off", {{"why", "no admin_token configured"}});
    } else if (config.adminToken.size() < 16) {
        log.warning("weak_admin_token", {{"why", "admin_token is shorter than 16 characters"}});
    }

    server::Metrics metrics;
    // The lambda refers to the storage pointer itself, so storage has to outlive the health check.
    // These connections use their own time limit, not the configured one.
    server::DatabaseHealth health([&storage] { return storage->openConnection(server::kHealthCheckTimeout); });
    server::ServiceContext context(config, *storage, health, metrics, log, server::systemUnixSeconds);
    // Declared outside the block because the context keeps only a raw pointer to it. With no
    // submission log the object is not made and /metrics leaves out the pending count.
    std::unique_ptr<server::LoggedStats> loggedStats;
    if (!config.submissionLog.empty()) {
        try {
            loggedStats = std::make_unique<server::LoggedStats>(*storage, config.submissionLog, log);
        } catch (const server::StorageError& error) {
            log.error("storage_failed", {{"error", error.what()}});
            return kStorageFailed;
        }
        context.loggedStats = loggedStats.get();
    }
    server::HttpService service(context);
    int port = service.bind(config.listenHost, config.listenPort);
    if (port < 0) {
        log.error("cannot_listen", {{"host", config.listenHost}, {"port", config.listenPort}});
        return kCannotListen;
    }

    // SIGTERM and SIGINT are blocked in every thread and taken by this one, which stops the
    // service; the workers then finish the requests they hold.
    std::atomic<bool> finished{false};
    // Started only after the last early return: destroying a thread that was not joined would end
    // the process through std::terminate.
    std::thread signals([&] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGINT);
        int signal = 0;
        sigwait(&set, &signal);
        if (finished) return;
        log.info("shutdown_requested", {{"signal", signal == SIGTERM ? "SIGTERM" : "SIGINT"}});
        service.stop();
    });

    log.info("listening", {{"host", config.listenHost},
                           {"port", port},
                           {"base_path", config.basePath},
                           {"database", storage->engineName()},
                           {"schema_version", storage->schemaVersion()},
                           {"threads", threads},
                           {"io_threads", server::effectiveIoThreadCount(config)},
                           {"max_body_bytes", config.maxBodyBytes},
                           {"submission_log", !config.submissionLog.empty()}});
    bool served = service.run();
    // Must be set before the kill, or the signal thread would take the wake-up for a real request,
    // log a shutdown and call stop.
    finished = true;
    // If a signal did come, the thread has already taken it and this one stays pending: SIGTERM is
    // blocked in every thread, so it cannot end the process.
    kill(getpid(), SIGTERM);  // wakes the signal thread if no signal came
    signals.join();
    log.info("stopped", {{"clean", served}});
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Done before any thread starts, since new threads inherit the mask. A thread without it could
    // receive SIGTERM directly and end the process before sigwait sees it.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    CLI::App app{"The game's back-end service: registration, feedback, statistics, remote settings, dashboard."};
    std::string listen;
    std::string database;
    std::string configPath;
    app.add_option("--listen", listen, "HOST:PORT to listen on (default 127.0.0.1:8787)");
    app.add_option("--db", database, "sqlite:PATH (default sqlite:shredder-server.db) or postgresql://...");
    app.add_option("--config", configPath, "JSON configuration file");

    std::string key;
    std::string value;
    CLI::App* settings = app.add_subcommand("settings", "Edit the remote settings");
    settings->require_subcommand(1);
    // Options of the parent are accepted after the subcommand too, as in "settings list --db
    // sqlite:test.db".
    settings->fallthrough();
    CLI::App* set = settings->add_subcommand("set", "Set KEY to VALUE (JSON, else a string)")->fallthrough();
    set->add_option("key", key)->required();
    set->add_option("value", value)->required();
    CLI::App* unset = settings->add_subcommand("unset", "Remove KEY")->fallthrough();
    unset->add_option("key", key)->required();
    CLI::App* list = settings->add_subcommand("list", "Show every setting")->fallthrough();
    // Returns from main on a bad command line, and also for --help.
    CLI11_PARSE(app, argc, argv);

    server::ServerLog log;
    // Defaults come first, then the file, then the command line, so --db and --listen win over the
    // file.
    server::ServerConfig config;
    if (!configPath.empty()) {
        if (auto problem = server::loadConfigFile(configPath, config)) {
            log.error("bad_config", {{"error", *problem}});
            return kBadConfig;
        }
    }
    if (!database.empty()) config.databaseUrl = database;
    if (!listen.empty()) {
        if (auto problem = server::parseListenAddress(listen, config.listenHost, config.listenPort)) {
            log.error("bad_config", {{"error", *problem}});
            return kBadConfig;
        }
    }

    if (!settings->parsed()) return serve(config, log);

    try {
        // One command runs on one thread, so a single connection is enough.
        std::unique_ptr<server::Storage> storage = server::openStorage(config.databaseUrl, 1);
        if (set->parsed()) return server::runSettingsSet(*storage, key, value, std::cout, std::cerr);
        if (unset->parsed()) return server::runSettingsUnset(*storage, key, std::cout, std::cerr);
        if (list->parsed()) return server::runSettingsList(*storage, std::cout);
    } catch (const server::StorageError& error) {
        std::cerr << "settings: " << error.what() << "\n";
        return kStorageFailed;
    }
    return kOk;
}
