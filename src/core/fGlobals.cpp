/*
 * Defines the program-wide paths and switches with the values they hold at start-up.
 */
#include "core/fGlobals.h"

QString RegistryBaseKey;
QString LogbookFileName;
QString CommandLineLogbook;

bool ShowSplash = true;
bool NonBlockingIrDA = false;
bool ShowComponentVersions = false;
bool NoErrorLog = false;
bool ShowSelectionInfo = false;
std::int32_t LastRecallNoticeNumber = -1;
bool SplashPictureFound = false;
