/*
 * Keeps one App in a function-local static; the other accessors return its members.
 */
#include "app/App.h"

App& TheApp()
{
    static App app;
    return app;
}

SdlServices& TheSdlServices()
{
    return TheApp().services;
}

SdlShellServices& TheShellServices()
{
    return TheApp().shellServices;
}

MainLoop& TheMainLoop()
{
    return TheApp().loop;
}
