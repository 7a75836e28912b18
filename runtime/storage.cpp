/*
 * Derives every directory and file path of the program's on-disk layout from one base: a hidden
 * directory under HOME for non-root users, or else a fixed path mapped through sysrootPath.
 * Platform paths sit in a platform subdirectory of the base. Per-instance storage sits in
 * storage/<instance name>, that name being taken from the platform directory. Each call re-derives
 * its path from the environment; only the instance name is cached.
 */
#include "storage.h"

#include "sysroot.h"
#include "toolsmisc.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
// Plain character constants: the logger asks for its directory while static
// objects may still be under construction.
constexpr const char* kRootBaseDir = "/usr/local/velmar";
constexpr const char* kPlatformName = "Kestrom";

// An unset and an empty variable both give an empty string, so callers treat them alike.
std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string instanceName()
{
    const std::string platform = clPlatformDir();
    const std::string base = clBaseDir();
    std::string name;
    // Takes the platform directory's part below the base: base "/home/u/.b" with platform
    // "/home/u/.b/P" gives "P". A platform equal to the base, or any other empty result, falls
    // back to "app".
    if (startsWith(platform, base)) {
        if (platform.size() > base.size())
            name = platform.substr(base.size() + 1);
    } else if (!isAbsolutePath(platform)) {
        name = platform;
    } else {
        name = platform.substr(1);
    }
    return name.empty() ? "app" : name;
}
}  // namespace

std::string clBaseDir()
{
    // Root always uses the fixed base, even when HOME is set.
    if (::getuid() != 0) {
        // An empty HOME would put the storage below the working directory.
        const std::string home = environmentValue("HOME");
        if (!home.empty())
            return pathJoin(home, ".velmar");
    }
    return sysrootPath(kRootBaseDir);
}

std::string clBinDir()
{
    return pathJoin(clBaseDir(), "bin");
}
std::string clSystemDir()
{
    return pathJoin(clBaseDir(), "system");
}
std::string clShareDir()
{
    return pathJoin(clBaseDir(), "share");
}
std::string clPlatformDir()
{
    return pathJoin(clBaseDir(), kPlatformName);
}
std::string clPlatformCfgDir()
{
    return pathJoin(clPlatformDir(), "config");
}
std::string clPlatformDataDir()
{
    return pathJoin(clPlatformDir(), "data");
}
std::string clPlatformWifiDir()
{
    return pathJoin(clPlatformDir(), "wifi");
}
std::string clPlatformTransferDir()
{
    return pathJoin(clPlatformDir(), "transfer");
}
std::string clPlatformHexfileDir()
{
    return pathJoin(clPlatformDir(), "hexfile");
}

std::string clAuxDir()
{
    std::printf("clAuxDir is obsolete!!!, move aux dir to clStorageCfgDir()\n");
    std::fflush(stdout);
    return pathJoin(clPlatformDataDir(), "aux");
}

std::string clStorageDir()
{
    return pathJoin(clBaseDir(), "storage");
}

std::string clStorageAppDir()
{
    // Fixed at the first call, while the base is re-derived on every call: a later HOME or
    // system-root change moves the storage directory but keeps the name.
    static const std::string name = instanceName();
    return pathJoin(clStorageDir(), name);
}

std::string clStorageShareDir()
{
    return pathJoin(clStorageDir(), "share");
}
std::string clStorageCfgDir()
{
    return pathJoin(clStorageAppDir(), "config");
}
std::string clStorageDataDir()
{
    return pathJoin(clStorageAppDir(), "data");
}
std::string clStorageDebugDir()
{
    return pathJoin(clStorageAppDir(), "debug");
}
std::string clStorageLanguagesDir()
{
    return pathJoin(clStorageAppDir(), "languages");
}
std::string clTaskDataDir()
{
    return pathJoin(clStorageShareDir(), "TASKDATA");
}

std::string clNumberedCfgDir(int n)
{
    // n = 7 gives ".../config/S0007"; a negative n keeps its sign within the four places, so -7
    // gives "S-007".
    return stringPrintf("%s/S%04d", clPlatformCfgDir().c_str(), n);
}

std::string clGuidelinesFile()
{
    return pathJoin(clStorageDataDir(), "guidelines.gln");
}
std::string clGuideCirclesFile()
{
    return pathJoin(clPlatformDataDir(), "guidecircles.gln");
}
std::string clGuidePolygonsFile()
{
    return pathJoin(clPlatformDataDir(), "guidepolygons.gln");
}
std::string clBoundariesFile()
{
    return pathJoin(clPlatformDataDir(), "boundaries.bnd");
}
std::string clAppliedFile()
{
    return pathJoin(clPlatformDataDir(), "applied.rcd");
}
std::string clQuadtreeFile()
{
    return pathJoin(clPlatformDataDir(), "quadtree.dat");
}
std::string clLastRunFile()
{
    return pathJoin(clPlatformDataDir(), "lastrun.txt");
}
std::string clSettingsDbFile()
{
    return pathJoin(clStorageShareDir(), "settings.db");
}

std::string clGpsInfoDir()
{
    // A non-empty override is used exactly as given, without the system-root mapping that the
    // default path gets through clBaseDir.
    const std::string configured = environmentValue("GPS_INFO_FILES_DIRECTORY");
    if (!configured.empty())
        return configured;
    return pathJoin(clPlatformDataDir(), "rzgps");
}

std::string clGpsModelFile()
{
    return pathJoin(clGpsInfoDir(), "model.inf");
}
std::string clGpsTypeFile()
{
    return pathJoin(clGpsInfoDir(), "type.inf");
}
std::string clGpsFirmwareFile()
{
    return pathJoin(clGpsInfoDir(), "firmware.inf");
}
std::string clPrebuildManifestFile()
{
    return pathJoin(clBinDir(), "prebuild.manifest");
}
