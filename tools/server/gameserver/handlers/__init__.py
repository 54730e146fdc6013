"""Every module in this folder registers its methods when imported."""
import importlib
import pkgutil


def load_all():
    for info in pkgutil.iter_modules(__path__):
        importlib.import_module(__name__ + '.' + info.name)
